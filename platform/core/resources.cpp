// The program's resource tables, and look-ups by name or number.
#include "platform/resources.h"

#include "platform/strings.h"
#include "platform/window.h"

namespace platform {
namespace {

// Not owned: the module must outlive its use here, since the finders return pointers into its
// tables. Null until UseResources is called.
const ResourceModule* current = nullptr;

// The icon handle of a program icon is its place in the table plus this; the system's
// IDI_APPLICATION keeps its number.
constexpr HICON kFirstIcon = 0x0200;

// The first match wins. The result points into the table, so it is good only while the table stays
// unchanged.
template <class T>
const T* FindNamed(const std::vector<std::pair<ResourceName, T>>& table, LPCSTR name) {
    for (const auto& [resourceName, value] : table)
        if (ResourceNameMatches(resourceName, name)) return &value;
    return nullptr;
}

}  // namespace

// Falls back to an empty module, so look-ups made before UseResources find nothing and need no
// null check.
const ResourceModule& ProgramResources() {
    static const ResourceModule empty{"PLATFORM", {}, {}, {}, {}, {}};
    return current ? *current : empty;
}

void UseResources(const ResourceModule& module) {
    current = &module;
}

// A name is either text or a number carried in the pointer, and the two must be told apart before
// it is read as text. Numbers match only entries without text; text ignores case.
bool ResourceNameMatches(const ResourceName& resource, LPCSTR name) {
    if (!name) return false;
    if (IS_INTRESOURCE(name)) return !resource.text && resource.id == RESOURCE_ID(name);
    return resource.text && lstrcmpi(resource.text, name) == 0;
}

const DialogTemplate* FindDialogTemplate(LPCSTR name) {
    const DialogTemplate* const* found = FindNamed(ProgramResources().dialogs, name);
    return found ? *found : nullptr;
}

const std::vector<MenuItemTemplate>* FindMenuTemplate(LPCSTR name) {
    return FindNamed(ProgramResources().menus, name);
}

// Reverses LoadIcon's numbering: 0x0200 is the first table entry, 0x0203 the fourth. The lower
// bound is tested before the subtraction is used.
const IconImage* FindIconImage(HICON icon) {
    const auto& icons = ProgramResources().icons;
    if (icon < kFirstIcon || static_cast<std::size_t>(icon - kFirstIcon) >= icons.size()) return nullptr;
    return &icons[icon - kFirstIcon].second;
}

}  // namespace platform

// Instance 0 asks for a system icon, and IDI_APPLICATION is the only one known.
HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (instance == 0)
        return IS_INTRESOURCE(name) && RESOURCE_ID(name) == RESOURCE_ID(IDI_APPLICATION) ? RESOURCE_ID(name)
                                                                                         : 0;
    const auto& icons = platform::ProgramResources().icons;
    for (std::size_t i = 0; i < icons.size(); ++i)
        if (platform::ResourceNameMatches(icons[i].first, name))
            return static_cast<HICON>(platform::kFirstIcon + i);
    return 0;
}

// Returns the length copied, without the terminator. An unknown id leaves an empty string and
// returns 0.
int LoadString(HINSTANCE, UINT id, LPSTR buffer, int capacity) {
    if (!buffer || capacity <= 0) return 0;
    for (const auto& [number, text] : platform::ProgramResources().strings)
        if (number == id)
            return static_cast<int>(
                platform::CopyText(buffer, static_cast<std::size_t>(capacity), text ? text : ""));
    buffer[0] = '\0';
    return 0;
}
