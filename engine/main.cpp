/*
 * Passes the engine's resources and WinMain to the platform's runner.
 */
#include "engine/engine.h"
#include "platform/program.h"
#include "resources/engine/engine_resources.h"

int main(int argc, char** argv) {
    return platform::RunProgram(argc, argv, EngineResources(), WinMain);
}
