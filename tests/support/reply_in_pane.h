// The client with a reply in its pane: a Finger query of 127.0.0.1 from the command line,
// answered by a loopback server with a fixed text.
#pragma once

#include <string>

#include "tests/support/kestrova_runner.h"
#include "tests/support/scripted_server.h"

namespace kestrovatest {

struct ReplyInPane {
    explicit ReplyInPane(const std::string& text)
        : server(testsupport::ConnectionScript().ReadLine().Send(text)), kestrova(server) {}
    // Runs `script` once the reply is in and the connection closed, then quits.
    RunResult Run(const std::string& script) {
        return kestrova.Run({"-f:127.0.0.1"},
                            "wait-title Kestrova (Finger - 127.0.0.1)\n" + script + "quit\n");
    }

    testsupport::ScriptedServer server;
    Kestrova kestrova;  // pointed at the server, so made after it
};

}  // namespace kestrovatest
