// libFuzzer target: each input is one request message to a session attached
// to a database in a temporary directory, through the same handler the
// server's socket loop uses. The database keeps what earlier inputs stored,
// so later inputs meet records, keys, sets and currency.
#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "db/records.h"
#include "db/wire.h"
#include "zumhost/engine.h"

namespace {

struct World {
    std::string dir;
    zumhost::Host host;
    std::unique_ptr<zumhost::Session> session;
    std::vector<char> reply = std::vector<char>(db::kWireMaxReply);

    World() {
        char tmpl[] = "/tmp/zumhost-fuzz-XXXXXX";
        if (mkdtemp(tmpl) == nullptr) std::abort();
        dir = std::string(tmpl) + "/";
        std::ifstream in(QUVRIX_SCHEMA_PATH, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::ofstream(dir + db::kSchemaFile, std::ios::binary) << ss.str();
        session = std::make_unique<zumhost::Session>(host);
        // Open through a request, as a client would.
        db::WireRequestHeader h{db::kWireRequestMagic, 0, 0};
        db::RequestBlock b{};
        b.code = db::kReqOpen;
        dir.copy(b.name1, sizeof b.name1 - 1);
        std::string(db::kSchemaFile).copy(b.name2, sizeof b.name2 - 1);
        std::vector<char> m(sizeof h + sizeof b);
        std::memcpy(m.data(), &h, sizeof h);
        std::memcpy(m.data() + sizeof h, &b, sizeof b);
        session->Handle(m.data(), m.size(), reply.data());
        if (!session->Attached()) std::abort();
    }
    ~World() {
        session.reset();
        host.CloseDatabase();
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.') unlink((dir + e->d_name).c_str());
            closedir(d);
        }
        rmdir(dir.c_str());
    }
};

World* world = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    world = new World;
    std::atexit([] { delete world; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > db::kWireMaxRequest) return 0;
    size_t n = world->session->Handle(data, size, world->reply.data());
    db::WireReplyHeader h;
    std::memcpy(&h, world->reply.data(), sizeof h);
    if (n != sizeof h + h.len1 + h.len2 || (h.result != 0 && n != sizeof h)) std::abort();
    // A close detaches; attach again so the next input finds the database.
    if (!world->session->Attached()) {
        world->session = std::make_unique<zumhost::Session>(world->host);
        db::WireRequestHeader rh{db::kWireRequestMagic, 0, 0};
        db::RequestBlock b{};
        b.code = db::kReqAttach;
        char m[sizeof rh + sizeof b];
        std::memcpy(m, &rh, sizeof rh);
        std::memcpy(m + sizeof rh, &b, sizeof b);
        world->session->Handle(m, sizeof m, world->reply.data());
    }
    return 0;
}
