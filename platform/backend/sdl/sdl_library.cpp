#include "platform/backend/sdl/sdl_library.h"

#include <dlfcn.h>

// The macros below paste names and declarators, which parentheses would break.
// NOLINTBEGIN(bugprone-macro-parentheses)
namespace platform::backend {
namespace {

struct SdlCalls {
#define SDL_CALL_FIELD(result, name, parameters, arguments) decltype(&::name) name = nullptr;
    SDL_CALLS(SDL_CALL_FIELD)
#undef SDL_CALL_FIELD
};

SdlCalls calls;

template <typename Function>
bool Take(void* library, const char* name, Function* out) {
    *out = reinterpret_cast<Function>(dlsym(library, name));
    return *out != nullptr;
}

bool Open() {
    // Bound lazily, as a program linked to it is: binding every call of SDL and of the libraries it
    // pulls in up front costs a windowed start most of a millisecond, mostly for calls never made.
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!library) return false;
    bool complete = true;
#define SDL_CALL_TAKE(result, name, parameters, arguments) \
    complete = Take(library, #name, &calls.name) && complete;
    SDL_CALLS(SDL_CALL_TAKE)
#undef SDL_CALL_TAKE
    return complete;
}

}  // namespace

bool OpenSdlLibrary() {
    static const bool open = Open();
    return open;
}

}  // namespace platform::backend

// Reached only once OpenSdlLibrary has succeeded: the backend exists only then.
extern "C" {
#define SDL_CALL_FORWARD(result, name, parameters, arguments) \
    result name parameters {                                  \
        return platform::backend::calls.name arguments;       \
    }
SDL_CALLS(SDL_CALL_FORWARD)
#undef SDL_CALL_FORWARD
}
// NOLINTEND(bugprone-macro-parentheses)
