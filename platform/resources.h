// The resources a program carries (menus, accelerator tables, dialog templates, icons,
// string tables) as C++ data, and the calls that load them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/types.h"

struct MenuItemTemplate {
    LPCSTR text;                          // null for a separator
    UINT id;                              // command id (0 for popups and separators)
    UINT flags;                           // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_HELP, …
    std::vector<MenuItemTemplate> items;  // the drop-down of a popup
};

struct IconImage {
    int width;
    int height;
    const std::uint32_t* argb;  // width × height pixels, 0xAARRGGBB, not premultiplied, rows top first
};

// A resource is named by a text (matched without regard to case) or a number (MAKEINTRESOURCE).
struct ResourceName {
    LPCSTR text = nullptr;
    WORD id = 0;
    ResourceName(LPCSTR name)
        : text(IS_INTRESOURCE(name) ? nullptr : name), id(IS_INTRESOURCE(name) ? RESOURCE_ID(name) : 0) {}
    ResourceName(int number) : id(static_cast<WORD>(number)) {}
};

struct ResourceModule {
    LPCSTR moduleName;  // "KESTROVA", "BRISKA": also names the program's settings and lock
    std::vector<std::pair<ResourceName, const DialogTemplate*>> dialogs;
    std::vector<std::pair<ResourceName, std::vector<MenuItemTemplate>>> menus;
    std::vector<std::pair<ResourceName, std::vector<ACCEL>>> accelerators;
    std::vector<std::pair<ResourceName, IconImage>> icons;
    std::vector<std::pair<UINT, LPCSTR>> strings;
};

namespace platform {
// The resources of the running program (set by RunProgram; tests may set their own). The module
// must outlive its use.
const ResourceModule& ProgramResources();
void UseResources(const ResourceModule& module);
// A name matches a resource's name (texts without regard to case, numbers exactly).
bool ResourceNameMatches(const ResourceName& resource, LPCSTR name);
const DialogTemplate* FindDialogTemplate(LPCSTR name);
const std::vector<MenuItemTemplate>* FindMenuTemplate(LPCSTR name);
const IconImage* FindIconImage(HICON icon);
}  // namespace platform

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int capacity);  // 0 when absent
