/*
 * Answers --help and --version first; otherwise hands the arguments, resources and WinMain to the
 * platform to run.
 */
#include "main_window/information_options.h"
#include "main_window/win_main.h"
#include "platform/program.h"
#include "resources/kestrova/kestrova_resources.h"

int main(int argc, char** argv) {
    if (std::optional<int> answered = AnswerInformationOption(argc, argv, stdout)) return *answered;
    return platform::RunProgram(argc, argv, kKestrovaResources, WinMain);
}
