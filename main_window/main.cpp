#include "main_window/win_main.h"
#include "platform/program.h"
#include "resources/kestrova/kestrova_resources.h"

int main(int argc, char** argv) {
    return platform::RunProgram(argc, argv, kKestrovaResources, WinMain);
}
