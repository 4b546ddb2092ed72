/*
 * Runs WinMain through the platform layer with the launcher's resources and returns its result.
 */
#include "launcher/briska.h"
#include "platform/program.h"
#include "resources/briska/briska_resources.h"

int main(int argc, char** argv) {
    return platform::RunProgram(argc, argv, BriskaResources(), WinMain);
}
