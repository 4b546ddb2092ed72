// The table of GDI objects (brushes, pens, fonts) behind their handles. Internal to platform/gdi.
#pragma once

#include <memory>

#include "platform/gdi.h"
#include "platform/gdi/font_cache.h"

namespace platform::gdi {

enum class ObjectKind { Brush, Pen, Font };

struct Brush {
    COLORREF colour = 0;
    bool hollow = false;
    int systemColour = -1;  // a system colour brush paints that colour as it is now
};

struct Pen {
    int style = PS_SOLID;
    int width = 1;
    COLORREF colour = 0;
};

struct Font {
    LOGFONT logical;
    std::shared_ptr<const FontFace> face;
};

struct Object {
    ObjectKind kind = ObjectKind::Brush;
    bool stock = false;  // stock and system objects are never deleted
    Brush brush;
    Pen pen;
    Font font;
};

// Null for a handle that names no object (or one that was deleted).
const Object* FindObject(HGDIOBJ handle);
const Brush* FindBrush(HGDIOBJ handle);
const Pen* FindPen(HGDIOBJ handle);
const Font* FindFont(HGDIOBJ handle);

// A font's face: the system font's when the handle names no font.
const FontFace& FaceOf(HFONT font);
// The same, shared: for drawing that outlives the font's handle.
std::shared_ptr<const FontFace> SharedFaceOf(HFONT font);

// stock: the program cannot delete it (system objects, a device's own font).
HFONT MakeFont(const LOGFONT& logical, bool stock);
// Deletes even a stock-flagged object: for objects the platform itself owns.
void DestroyObject(HGDIOBJ handle);

}  // namespace platform::gdi
