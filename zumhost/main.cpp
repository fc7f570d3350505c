// zumhost --socket PATH --lock LOCKPATH [--ready-fd N]
#include <cstdio>

#include "zumhost/server.h"

int main(int argc, char** argv) {
    zumhost::ServerOptions opt;
    if (!zumhost::ParseServerArgs(argc, argv, &opt)) {
        std::fprintf(stderr, "usage: zumhost --socket PATH --lock LOCKPATH [--ready-fd N]\n");
        return 2;
    }
    return zumhost::RunServer(opt);
}
