// DrawIcon: the program's icons (resource images) at their own size.
#include <vector>

#include "platform/gdi.h"
#include "platform/resources.h"

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    const IconImage* image = platform::FindIconImage(icon);
    if (!image || !image->argb) return FALSE;
    // Resource pixels are straight alpha; cairo wants them premultiplied.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image->width) *
                                      static_cast<std::size_t>(image->height));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        std::uint32_t p = image->argb[i];
        std::uint32_t a = p >> 24;
        auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        pixels[i] =
            (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
    }
    RECT dest{x, y, x + image->width, y + image->height};
    return DrawImage(hdc, &dest, pixels.data(), image->width, image->height);
}
