/* The windowed start-up peer: the least an SDL2 program does to show one frame, presented the
 * way Kestrova presents (the window's own surface, no renderer).
 */
#define SDL_MAIN_HANDLED
#include <SDL.h>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 560, 350, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : NULL;
    int status = 1;
    if (surface) {
        SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 192, 192, 192));
        status = SDL_UpdateWindowSurface(window) == 0 ? 0 : 1;
    }
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
