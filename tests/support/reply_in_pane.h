// The client with a reply in its pane: a Finger query of 127.0.0.1 from the command line,
// answered by a loopback server with a fixed text.
#pragma once

#include <string>

#include "tests/support/kestrova_runner.h"
#include "tests/support/scripted_server.h"

namespace kestrovatest {

class ReplyInPane {
public:
    explicit ReplyInPane(const std::string& text)
        : server_(testsupport::ConnectionScript().ReadLine().Send(text)) {
        kestrova.UseServices(server_.port(), 1);
    }
    // Runs `script` once the reply is in and the connection closed, then quits.
    RunResult Run(const std::string& script) {
        return kestrova.Run({"-f:127.0.0.1"},
                            "wait-title Kestrova (Finger - 127.0.0.1)\n" + script + "quit\n");
    }

    Kestrova kestrova;

private:
    testsupport::ScriptedServer server_;
};

}  // namespace kestrovatest
