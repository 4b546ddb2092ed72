// Prints what a fresh process measures of a few fonts: the stock ones and some by face name, each
// with its family, metrics and one extent. With the argument "helper" fontconfig is set up on the
// helper thread first, as a start on a display does.
#include <cairo.h>

#include <cstdio>
#include <cstring>

#include "platform/gdi.h"
#include "platform/internal/font_set_up.h"
#include "platform/internal/surface_dc.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "helper") == 0) platform::gdi::BeginFontSetUp();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 16, 16);
    platform::gdi::SurfaceDevice device;
    device.surface = surface;
    device.width = 16;
    device.height = 16;
    HDC hdc = platform::gdi::CreateSurfaceDC(device);
    auto print = [hdc](HGDIOBJ font) {
        HGDIOBJ old = SelectObject(hdc, font);
        char face[LF_FACESIZE] = {};
        GetTextFace(hdc, sizeof face, face);
        TEXTMETRIC tm;
        GetTextMetrics(hdc, &tm);
        std::printf("%s %d %d %d %d %lu\n", face, tm.tmHeight, tm.tmAscent, tm.tmAveCharWidth,
                    tm.tmMaxCharWidth,
                    static_cast<unsigned long>(GetTextExtent(hdc, "Kestrova WhoIs 0123", 19)));
        SelectObject(hdc, old);
    };
    for (int stock : {SYSTEM_FONT, ANSI_VAR_FONT, SYSTEM_FIXED_FONT, ANSI_FIXED_FONT})
        print(GetStockObject(stock));
    for (const char* name : {"Helv", "Courier New", "DejaVu Serif", "No Such Face"}) {
        HFONT font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, name);
        print(font);
        DeleteObject(font);
    }
    DeleteDC(hdc);
    cairo_surface_destroy(surface);
    platform::gdi::EndFontSetUp();
    return 0;
}
