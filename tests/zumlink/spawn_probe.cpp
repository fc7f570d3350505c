// Stands in for zumhost when a test looks at how the library starts the
// server: writes its arguments and open descriptors to $ZUMLINK_PROBE_OUT and
// ends without a ready byte.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

int main(int argc, char** argv) {
    const char* out = std::getenv("ZUMLINK_PROBE_OUT");
    if (out == nullptr) return 2;
    std::set<int> fds;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            int fd = std::atoi(e->d_name);
            if (fd != dirfd(d)) fds.insert(fd);
        }
        closedir(d);
    }
    std::ofstream f(out);
    f << "args";
    for (int i = 1; i < argc; ++i) f << ' ' << argv[i];
    f << "\nfds";
    for (int fd : fds) f << ' ' << fd;
    struct stat st;
    f << "\nfd3 " << (fstat(3, &st) == 0 && S_ISFIFO(st.st_mode) ? "pipe" : "other");
    char link[256] = {};
    ssize_t n = readlink("/proc/self/fd/0", link, sizeof link - 1);
    f << "\nfd0 " << (n > 0 ? link : "?") << "\n";
    return 0;
}
