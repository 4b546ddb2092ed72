/*
 * Starts the client by handing its resources and WinMain to the platform.
 */
#include "platform/program.h"
#include "resources/kestrova/kestrova_resources.h"
#include "shell/win_main.h"

int main(int argc, char** argv) {
    return platform::RunProgram(argc, argv, kKestrovaResources, WinMain);
}
