// DrawIcon: the program's icons (resource images) at their own size.
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/icon_renderings.h"
#include "platform/resources.h"

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    const IconImage* image = platform::FindIconImage(icon);
    if (!image || !image->argb) return FALSE;
    std::vector<std::uint32_t> pixels = platform::icons::Premultiplied(*image);
    RECT dest{x, y, x + image->width, y + image->height};
    return DrawImage(hdc, &dest, pixels.data(), image->width, image->height);
}
