// Filled and outlined shapes, lines and pixels. Every edge falls on whole pixels: a rectangle
// (left, top, right, bottom) covers exactly the pixels from left to right − 1 and top to bottom − 1.
#include <cmath>

#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"

using namespace platform::gdi;

namespace {

// Draws shapes on the cairo context that a Painter opens for an HDC, and reads single pixels back.
// Upright boxes, frames, straight solid lines and pixels go through FillBox, which ignores empty
// boxes; ellipses and polygons build a path for FillAndStroke. ActivePen and ActiveBrush pick the
// tools from the context's state, while FillRect and FrameRect take a brush from the caller.
// MoveTo and LineTo share the pen position kept in that state.
void FillBox(cairo_t* cr, int left, int top, int right, int bottom, COLORREF colour) {
    if (right <= left || bottom <= top) return;
    SetSourceColour(cr, colour);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_fill(cr);
}

// The pen's outline just inside the box, as Windows draws a rectangle's frame.
void OutlineBox(cairo_t* cr, int left, int top, int right, int bottom, const Pen& pen) {
    int w = pen.width;
    FillBox(cr, left, top, right, top + w, pen.colour);
    FillBox(cr, left, bottom - w, right, bottom, pen.colour);
    // The sides run between the top and bottom strips, so corners are not painted twice. For a 10
    // by 10 box at 0 and width 1 they cover rows 1 to 8.
    FillBox(cr, left, top + w, left + w, bottom - w, pen.colour);
    FillBox(cr, right - w, top + w, right, bottom - w, pen.colour);
}

// A missing pen and a PS_NULL pen both come back as null, so callers need one test for "no
// outline".
const Pen* ActivePen(const DeviceContext& dc) {
    const Pen* pen = FindPen(dc.state.pen);
    return pen && pen->style != PS_NULL ? pen : nullptr;
}

const Brush* ActiveBrush(const DeviceContext& dc) {
    const Brush* brush = FindBrush(dc.state.brush);
    return brush && !brush->hollow ? brush : nullptr;
}

void FillAndStroke(cairo_t* cr, const DeviceContext& dc) {
    // The fill comes first because the stroke straddles the path, and a later fill would cover its
    // inner half. Both calls keep the path, which is cleared at the end.
    if (const Brush* brush = ActiveBrush(dc)) {
        SetSourceColour(cr, brush->colour);
        cairo_fill_preserve(cr);
    }
    if (const Pen* pen = ActivePen(dc)) {
        SetSourceColour(cr, pen->colour);
        cairo_set_line_width(cr, pen->width);
        if (pen->style == PS_DOT) {
            double dash = 1;
            // One dash entry makes cairo use the same length for on and off.
            cairo_set_dash(cr, &dash, 1, 0);
        }
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    const Brush* b = FindBrush(brush);
    if (!rect || !b) return 0;
    Painter painter(hdc);
    if (!painter.Ready()) return 0;
    // A hollow brush paints nothing but still counts as success.
    if (!b->hollow) FillBox(painter.Cairo(), rect->left, rect->top, rect->right, rect->bottom, b->colour);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    const Brush* b = FindBrush(brush);
    if (!rect || !b) return 0;
    Painter painter(hdc);
    if (!painter.Ready()) return 0;
    if (!b->hollow)
        OutlineBox(painter.Cairo(), rect->left, rect->top, rect->right, rect->bottom,
                   Pen{PS_SOLID, 1, b->colour});
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    if (!rect) return FALSE;
    Painter painter(hdc);
    if (!painter.Ready()) return FALSE;
    cairo_t* cr = painter.Cairo();
    // Difference with white turns each channel v into 255 − v, so 32 becomes 223 and a second call
    // restores it.
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    FillBox(cr, rect->left, rect->top, rect->right, rect->bottom, RGB(255, 255, 255));
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    Painter painter(hdc);
    if (!painter.Ready()) return FALSE;
    const DeviceContext& dc = painter.Context();
    const Pen* pen = ActivePen(dc);
    // Without a pen the filled box is one pixel smaller on the right and at the bottom, as on Windows.
    int inset = pen ? pen->width : 0;
    // Fill and frame do not overlap: a box from 0 to 10 with a pen of 2 is filled from 2 to 8.
    if (const Brush* brush = ActiveBrush(dc)) {
        if (pen)
            FillBox(painter.Cairo(), left + inset, top + inset, right - inset, bottom - inset, brush->colour);
        else
            FillBox(painter.Cairo(), left, top, right - 1, bottom - 1, brush->colour);
    }
    if (pen) OutlineBox(painter.Cairo(), left, top, right, bottom, *pen);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return FALSE;
    Painter painter(hdc);
    if (!painter.Ready()) return FALSE;
    cairo_t* cr = painter.Cairo();
    const Pen* pen = ActivePen(painter.Context());
    // The stroke is centred on the path, so the radii shrink by half the pen: a 20-pixel box with
    // a pen of 2 gets radius 9, and the stroke reaches 10.
    double half = pen ? pen->width / 2.0 : 0;
    cairo_save(cr);
    cairo_translate(cr, (left + right) / 2.0, (top + bottom) / 2.0);
    cairo_scale(cr, (right - left) / 2.0 - half, (bottom - top) / 2.0 - half);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Drops the scaling before stroking, or the pen would be stretched with the ellipse. The path
    // itself survives the restore.
    cairo_restore(cr);
    FillAndStroke(cr, painter.Context());
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    if (!points || count < 2) return FALSE;
    Painter painter(hdc);
    if (!painter.Ready()) return FALSE;
    cairo_t* cr = painter.Cairo();
    // Regions the outline winds round twice, such as the middle of a five-pointed star, stay
    // unfilled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (int i = 0; i < count; ++i) {
        // Aims at pixel centres, so a one-pixel upright edge at x = 5 covers exactly 5 to 6.
        double x = points[i].x + 0.5, y = points[i].y + 0.5;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    FillAndStroke(cr, painter.Context());
    return TRUE;
}

LONG MoveTo(HDC hdc, int x, int y) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc) return 0;
    POINT old = dc->state.penPosition;
    dc->state.penPosition = POINT{x, y};
    // x goes in the low word and y in the high word, each cut to 16 bits: (10, 20) gives
    // 0x0014000A.
    return MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y));
}

BOOL LineTo(HDC hdc, int x, int y) {
    Painter painter(hdc);
    if (!painter.Ready()) return FALSE;
    DeviceContext& dc = painter.Context();
    POINT from = dc.state.penPosition;
    // Moved before the pen is checked, so a line without a pen still advances the position.
    dc.state.penPosition = POINT{x, y};
    const Pen* pen = ActivePen(dc);
    if (!pen) return TRUE;
    cairo_t* cr = painter.Cairo();
    int w = pen->width;
    // Straight lines are runs of whole pixels; the end point itself is not drawn.
    if (from.y == y && pen->style != PS_DOT) {
        // Going left, the start is included and the end left out: from 10 to 4 gives a = 5, b =
        // 11, pixels 5 to 10.
        int a = x > from.x ? from.x : x + 1, b = x > from.x ? x : from.x + 1;
        // An even width puts its extra row below: 3 covers y − 1 to y + 1, 2 covers y and y + 1.
        FillBox(cr, a, y - (w - 1) / 2, b, y - (w - 1) / 2 + w, pen->colour);
        return TRUE;
    }
    if (from.x == x && pen->style != PS_DOT) {
        int a = y > from.y ? from.y : y + 1, b = y > from.y ? y : from.y + 1;
        FillBox(cr, x - (w - 1) / 2, a, x - (w - 1) / 2 + w, b, pen->colour);
        return TRUE;
    }
    cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
    cairo_line_to(cr, x + 0.5, y + 0.5);
    SetSourceColour(cr, pen->colour);
    cairo_set_line_width(cr, w);
    if (pen->style == PS_DOT) {
        double dash = 1;
        cairo_set_dash(cr, &dash, 1, 0);
    }
    cairo_stroke(cr);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
    Painter painter(hdc);
    if (!painter.Ready()) return 0xFFFFFFFF;
    FillBox(painter.Cairo(), x, y, x + 1, y + 1, colour);
    // Clearing the top byte keeps a colour from looking like the failure value 0xFFFFFFFF.
    return colour & 0xFFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    Painter painter(hdc);
    if (!painter.Ready()) return 0xFFFFFFFF;
    cairo_t* cr = painter.Cairo();
    if (!cairo_in_clip(cr, x + 0.5, y + 0.5)) return 0xFFFFFFFF;
    double dx = x + 0.5, dy = y + 0.5;
    cairo_user_to_device(cr, &dx, &dy);
    cairo_surface_t* surface = cairo_get_target(cr);
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return 0xFFFFFFFF;
    // Pending drawing must reach the image memory before it is read directly.
    cairo_surface_flush(surface);
    // Device space is still the surface's logical space: its scale comes after.
    double scaleX = 1, scaleY = 1;
    cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
    // floor sends −0.5 to −1, which the range check rejects; a plain cast would give 0. At scale
    // 2, 3.5 becomes pixel 7.
    int px = static_cast<int>(std::floor(dx * scaleX)), py = static_cast<int>(std::floor(dy * scaleY));
    if (px < 0 || py < 0 || px >= cairo_image_surface_get_width(surface) ||
        py >= cairo_image_surface_get_height(surface))
        return 0xFFFFFFFF;
    // Rows are a stride apart in bytes, which can exceed the width times four.
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + py * cairo_image_surface_get_stride(surface);
    std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[px];
    // The image word has red in bits 16 to 23, while COLORREF has it lowest: 0x102030 is returned
    // as 0x302010.
    return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8), static_cast<BYTE>(pixel));
}
