// GDI objects: a table indexed by handle, the stock objects made on first use, and the system
// colour brushes, which follow SetSysColors.
#include "platform/gdi/objects.h"

#include <cstring>
#include <vector>

#include "platform/strings.h"
#include "platform/window.h"

namespace platform::gdi {
namespace {

// Handle 0 is "none", and a class brush of 1 to 32 names a system colour (COLOR_x + 1), so object
// handles start above that range.
constexpr std::size_t kFirstHandle = 0x21;

// Built on the first call, so it exists whenever another file's initialiser asks for an object.
// The 33 empty slots at the front make handles 0 to 32 find nothing.
std::vector<std::unique_ptr<Object>>& Table() {
    static std::vector<std::unique_ptr<Object>> table(kFirstHandle);
    return table;
}

// Takes the lowest free slot before growing the table, so the number of a deleted object can soon
// name a different one. Code that keeps a handle after deletion may therefore reach an unrelated
// object.
HGDIOBJ Add(std::unique_ptr<Object> object) {
    auto& table = Table();
    for (std::size_t i = kFirstHandle; i < table.size(); ++i) {
        if (!table[i]) {
            table[i] = std::move(object);
            return static_cast<HGDIOBJ>(i);
        }
    }
    // Index 0xFFFF is the last one handed out. When the table is full the object is released with
    // the pointer and the caller gets 0.
    if (table.size() > 0xFFFF) return 0;
    table.push_back(std::move(object));
    return static_cast<HGDIOBJ>(table.size() - 1);
}

// The brush's systemColour stays at -1, which marks a fixed colour; GetSysColorBrush sets it
// afterwards.
HGDIOBJ MakeBrush(COLORREF colour, bool hollow, bool stock) {
    auto object = std::make_unique<Object>();
    object->kind = ObjectKind::Brush;
    object->stock = stock;
    object->brush = Brush{colour, hollow};
    return Add(std::move(object));
}

HGDIOBJ MakePen(int style, int width, COLORREF colour, bool stock) {
    auto object = std::make_unique<Object>();
    object->kind = ObjectKind::Pen;
    object->stock = stock;
    // A width of 0 or less is stored as 1, so users of a pen can count on at least one unit.
    object->pen = Pen{style, width < 1 ? 1 : width, colour};
    return Add(std::move(object));
}

// The default case would accept any index, but MakeStock passes on only the font ones.
LOGFONT StockLogFont(int index) {
    LOGFONT font;
    font.lfWeight = FW_NORMAL;
    switch (index) {
        case ANSI_VAR_FONT:
            font.lfHeight = 12;
            font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
            CopyText(font.lfFaceName, sizeof font.lfFaceName, "MS Sans Serif");
            break;
        case ANSI_FIXED_FONT:
            font.lfHeight = 13;
            font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
            CopyText(font.lfFaceName, sizeof font.lfFaceName, "Courier");
            break;
        case OEM_FIXED_FONT:
        case SYSTEM_FIXED_FONT:
            font.lfHeight = 16;
            font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
            CopyText(font.lfFaceName, sizeof font.lfFaceName, "Fixedsys");
            break;
        default:  // SYSTEM_FONT, DEVICE_DEFAULT_FONT
            font.lfHeight = 16;
            font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
            CopyText(font.lfFaceName, sizeof font.lfFaceName, "System");
            break;
    }
    return font;
}

// Everything made here is flagged stock, so DeleteObject refuses it. An index that names no stock
// object gives 0.
HGDIOBJ MakeStock(int index) {
    switch (index) {
        case WHITE_BRUSH: return MakeBrush(RGB(255, 255, 255), false, true);
        case LTGRAY_BRUSH: return MakeBrush(RGB(192, 192, 192), false, true);
        case GRAY_BRUSH: return MakeBrush(RGB(128, 128, 128), false, true);
        case DKGRAY_BRUSH: return MakeBrush(RGB(64, 64, 64), false, true);
        case BLACK_BRUSH: return MakeBrush(RGB(0, 0, 0), false, true);
        case NULL_BRUSH: return MakeBrush(0, true, true);
        case WHITE_PEN: return MakePen(PS_SOLID, 1, RGB(255, 255, 255), true);
        case BLACK_PEN: return MakePen(PS_SOLID, 1, RGB(0, 0, 0), true);
        case NULL_PEN: return MakePen(PS_NULL, 1, 0, true);
        case OEM_FIXED_FONT:
        case ANSI_FIXED_FONT:
        case ANSI_VAR_FONT:
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT:
        case SYSTEM_FIXED_FONT: return MakeFont(StockLogFont(index), true);
        default: return 0;
    }
}

}  // namespace

// The table owns objects through pointers, so the result stays valid while the table grows, until
// that object itself is deleted.
const Object* FindObject(HGDIOBJ handle) {
    auto& table = Table();
    return handle < table.size() ? table[handle].get() : nullptr;
}

// Reads the table directly instead of through FindObject because it writes: a system colour brush
// gets its colour refreshed on each lookup. A pointer kept across a colour change shows the old
// colour until someone looks the brush up again.
const Brush* FindBrush(HGDIOBJ handle) {
    auto& table = Table();
    Object* o = handle < table.size() ? table[handle].get() : nullptr;
    if (!o || o->kind != ObjectKind::Brush) return nullptr;
    if (o->brush.systemColour >= 0) o->brush.colour = GetSysColor(o->brush.systemColour);
    return &o->brush;
}

const Pen* FindPen(HGDIOBJ handle) {
    const Object* o = FindObject(handle);
    return o && o->kind == ObjectKind::Pen ? &o->pen : nullptr;
}

const Font* FindFont(HGDIOBJ handle) {
    const Object* o = FindObject(handle);
    return o && o->kind == ObjectKind::Font ? &o->font : nullptr;
}

// The reference lasts only as long as something owns the face; drawing that runs later must use
// SharedFaceOf. The fallback needs the system font to resolve, since its lookup is dereferenced
// directly.
const FontFace& FaceOf(HFONT font) {
    if (const Font* f = FindFont(font); f && f->face) return *f->face;
    return *FindFont(GetStockObject(SYSTEM_FONT))->face;
}

// The returned pointer shares ownership, so the face survives DeleteObject on the font.
std::shared_ptr<const FontFace> SharedFaceOf(HFONT font) {
    if (const Font* f = FindFont(font); f && f->face) return f->face;
    return FindFont(GetStockObject(SYSTEM_FONT))->face;
}

HFONT MakeFont(const LOGFONT& logical, bool stock) {
    auto object = std::make_unique<Object>();
    object->kind = ObjectKind::Font;
    object->stock = stock;
    object->font.logical = logical;
    object->font.face = ResolveFont(logical);
    // A font without a face never enters the table, so a font found by handle has one.
    if (!object->font.face) return 0;
    return Add(std::move(object));
}

// Unlike DeleteObject this ignores the stock flag. It must not be given handles from
// GetStockObject or GetSysColorBrush: their caches would keep the number after the slot was
// reused.
void DestroyObject(HGDIOBJ handle) {
    auto& table = Table();
    if (handle != 0 && handle < table.size()) table[handle].reset();
}

}  // namespace platform::gdi

using namespace platform::gdi;

HGDIOBJ GetStockObject(int index) {
    constexpr int COUNT = SYSTEM_FIXED_FONT + 1;
    static HGDIOBJ stock[COUNT] = {};
    if (index < 0 || index >= COUNT) return 0;
    // Made once and then shared by all callers. A failed attempt leaves 0 in the cache, so the
    // next call tries again.
    if (!stock[index]) stock[index] = MakeStock(index);
    return stock[index];
}

// Returns FALSE for handle 0, an unknown or already deleted handle, and a stock object. Nothing
// here checks whether a device context still has the object selected.
BOOL DeleteObject(HGDIOBJ handle) {
    auto& table = Table();
    if (handle == 0 || handle >= table.size() || !table[handle] || table[handle]->stock) return FALSE;
    table[handle].reset();
    return TRUE;
}

// The mask keeps the three colour bytes and drops the top one.
HBRUSH CreateSolidBrush(COLORREF colour) {
    return MakeBrush(colour & 0xFFFFFF, false, false);
}

// One shared brush per system colour, flagged stock so that no caller can delete it for the
// others.
HBRUSH GetSysColorBrush(int index) {
    constexpr int COUNT = COLOR_BTNHIGHLIGHT + 1;
    static HBRUSH brushes[COUNT] = {};
    if (index < 0 || index >= COUNT) return 0;
    if (!brushes[index]) {
        brushes[index] = MakeBrush(GetSysColor(index), false, true);
        // Storing the index is what makes FindBrush follow later colour changes. The check matters
        // because handle 0 would lead to an empty slot.
        if (brushes[index]) Table()[brushes[index]]->brush.systemColour = index;
    }
    return brushes[index];
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    return MakePen(style, width, colour & 0xFFFFFF, false);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                 BYTE quality, BYTE pitchAndFamily, LPCSTR faceName) {
    LOGFONT font;
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfUnderline = underline;
    font.lfStrikeOut = strikeOut;
    font.lfCharSet = charSet;
    font.lfOutPrecision = outPrecision;
    font.lfClipPrecision = clipPrecision;
    font.lfQuality = quality;
    font.lfPitchAndFamily = pitchAndFamily;
    // A null face name is passed on as an empty string.
    platform::CopyText(font.lfFaceName, sizeof font.lfFaceName, faceName ? faceName : "");
    return MakeFont(font, false);
}

HFONT CreateFontIndirect(const LOGFONT* logical) {
    if (!logical) return 0;
    LOGFONT font = *logical;
    // Works on a copy, so the caller's structure stays untouched, and ends the name even if the
    // caller filled all LF_FACESIZE bytes.
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return MakeFont(font, false);
}

// With out null it returns the size needed; a buffer that is too small gets nothing and the result
// is 0. Pens also give 0.
int GetObject(HGDIOBJ handle, int size, void* out) {
    const Object* o = FindObject(handle);
    if (!o) return 0;
    if (o->kind == ObjectKind::Font) {
        if (!out) return static_cast<int>(sizeof(LOGFONT));
        if (size < static_cast<int>(sizeof(LOGFONT))) return 0;
        std::memcpy(out, &o->font.logical, sizeof(LOGFONT));
        return static_cast<int>(sizeof(LOGFONT));
    }
    if (o->kind == ObjectKind::Brush) {
        if (!out) return static_cast<int>(sizeof(LOGBRUSH));
        if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
        // Looked up again through FindBrush so that a system colour brush reports its present
        // colour, not the one last stored.
        const Brush* current = FindBrush(handle);
        LOGBRUSH brush;
        brush.lbStyle = current->hollow ? 1 : 0;  // BS_HOLLOW : BS_SOLID
        brush.lbColor = current->colour;
        std::memcpy(out, &brush, sizeof brush);
        return static_cast<int>(sizeof brush);
    }
    return 0;
}
