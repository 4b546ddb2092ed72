// TextOut, ExtTextOut and text measurement. Text is measured with the same whole-pixel advances
// it is drawn with, so a caret placed by GetTextExtent sits exactly behind the character.
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/deferred_text.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_drawing.h"
#include "platform/strings.h"
#include "platform/window.h"

using namespace platform::gdi;

namespace {

// A negative length means the text ends at its zero byte; null text gives an empty run whatever
// the length.
std::string_view TextOf(LPCSTR text, int length) {
    if (!text) return {};
    if (length < 0) return std::string_view(text);
    return std::string_view(text, static_cast<std::size_t>(length));
}

// dx must hold one advance for each byte of text, not for each character.
int RunWidth(const FontFace& face, std::string_view text, const int* dx) {
    if (!dx) return face.Width(text);
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) width += dx[i];
    return width;
}

void FillBox(cairo_t* cr, const RECT& r, COLORREF colour) {
    // Right and bottom are exclusive. Without this check cairo would also fill a rectangle of
    // negative width or height.
    if (r.right <= r.left || r.bottom <= r.top) return;
    SetSourceColour(cr, colour);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
}

// An opaque box with the text clipped to it, on a window: all it changes is the box, so a later
// one over the same box may hide it before anyone has seen it.
bool Deferrable(HDC hdc, UINT options, const RECT* rect) {
    const DeviceContext* dc = FindDC(hdc);
    return dc && dc->kind == DeviceContext::Kind::Window && rect && (options & ETO_OPAQUE) &&
           (options & ETO_CLIPPED);
}

// Repeats the fill, clip and text order of the direct path in ExtTextOut. The clip is still set on
// cr when it returns.
void DrawDeferrable(cairo_t* cr, const FontFace& face, int x, int y, const RECT& box, std::string_view run,
                    const int* dx, COLORREF back, COLORREF colour) {
    FillBox(cr, box, back);
    cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    cairo_clip(cr);
    if (!run.empty()) DrawGlyphRun(cr, face, x, y, run, dx, colour);
}

}  // namespace

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                const int* dx) {
    // Settled before the painter exists, because the painter's constructor takes the mode that
    // depends on it.
    bool deferrable = Deferrable(hdc, options, rect);
    Painter painter(hdc, deferrable ? Painter::Deferred::Keep : Painter::Deferred::Draw);
    if (!painter.Ready()) return FALSE;
    if (deferrable) {
        const DeviceContext& dc = painter.Context();
        // The drawing may run after this call returns, so text, advances and box are copied, the
        // colours are fixed now and the face is held by shared ownership. Capturing the caller's
        // pointers instead would leave them dangling.
        std::string run(TextOf(text, static_cast<int>(length)));
        std::vector<int> advances;
        if (dx) advances.assign(dx, dx + run.size());
        COLORREF colour = (options & ETO_GRAYED) ? GetSysColor(COLOR_GRAYTEXT) : dc.state.textColour;
        COLORREF back = dc.state.backColour;
        std::shared_ptr<const FontFace> face = SharedFaceOf(dc.state.font);
        RECT box = *rect;
        DeferText(painter.Release(), box,
                  [face, x, y, box, run = std::move(run), advances = std::move(advances), back,
                   colour](cairo_t* cr) {
                      // The advances are empty either because dx was null or because the run was;
                      // an empty run draws no glyphs, so null suits both.
                      DrawDeferrable(cr, *face, x, y, box, run, advances.empty() ? nullptr : advances.data(),
                                     back, colour);
                  });
        return TRUE;
    }
    cairo_t* cr = painter.Cairo();
    const DeviceContext& dc = painter.Context();
    const FontFace& face = painter.Face();
    std::string_view run = TextOf(text, static_cast<int>(length));
    // Comes before the empty-text return, so a call with no text still fills the box.
    if (rect && (options & ETO_OPAQUE)) FillBox(cr, *rect, dc.state.backColour);
    if (rect && (options & ETO_CLIPPED)) {
        cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
        cairo_clip(cr);
    }
    if (run.empty()) return TRUE;
    // Only when no opaque rectangle was filled does the background mode paint the text's own cell.
    // Three bytes with advances 8, 8 and 10 at x = 20 fill from 20 to 46.
    if (dc.state.backMode == OPAQUE && !(rect && (options & ETO_OPAQUE)))
        FillBox(cr, RECT{x, y, x + RunWidth(face, run, dx), y + face.Height()}, dc.state.backColour);
    COLORREF colour = (options & ETO_GRAYED) ? GetSysColor(COLOR_GRAYTEXT) : dc.state.textColour;
    DrawGlyphRun(cr, face, x, y, run, dx, colour);
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length) {
    // A negative length must become 0 here: passed on as it is, it would turn negative again in
    // ExtTextOut and mean zero-terminated text.
    return ExtTextOut(hdc, x, y, 0, nullptr, text, length < 0 ? 0 : static_cast<UINT>(length), nullptr);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    DeviceContext* dc = FindDC(hdc);
    // FaceOf falls back to the system font, so a context whose font handle names no font still
    // gets metrics.
    if (!dc || !tm) return FALSE;
    *tm = FaceOf(dc->state.font).Metrics();
    return TRUE;
}

int GetTextFace(HDC hdc, int capacity, LPSTR faceName) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !faceName || capacity <= 0) return 0;
    return static_cast<int>(
        platform::CopyText(faceName, static_cast<std::size_t>(capacity), FaceOf(dc->state.font).family));
}

// Uses the same FontFace::Width as RunWidth does without dx, so measured and filled widths agree.
// A negative length counts as 0, and the height does not depend on the text.
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int length, SIZE* size) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !size) return FALSE;
    const FontFace& face = FaceOf(dc->state.font);
    size->cx = face.Width(TextOf(text, length < 0 ? 0 : length));
    size->cy = face.Height();
    return TRUE;
}

// Packs width in the low word and height in the high word: 40 by 16 gives 0x00100028. Each is cut
// to 16 bits, so a width of 70000 reads as 4464. Failure gives 0.
DWORD GetTextExtent(HDC hdc, LPCSTR text, int length) {
    SIZE size;
    if (!GetTextExtentPoint(hdc, text, length, &size)) return 0;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}
