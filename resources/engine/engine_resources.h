// The setup engine's resources: its dialog and texts.
#pragma once

#include "platform/resources.h"

constexpr int IDC_BANNER = 2002;
constexpr int IDC_README = 2003;
constexpr int IDC_TARGET_LABEL = 2004;
constexpr int IDC_TARGET = 2005;

constexpr UINT IDS_MISSING_INFORMATION = 1;
constexpr UINT IDS_SETUP_CAPTION = 2;  // %s: the product
constexpr UINT IDS_INSTALLED = 3;      // %s: the product, %s: the target directory
constexpr UINT IDS_NOT_INSTALLED = 4;  // %s: the file that could not be installed
constexpr UINT IDS_NOT_ON_PATH = 5;    // %s: the bin folder, %s: a program in it, %s: the line to add

// The class of the banner control, which shows VELDOR.BMP.
inline constexpr const char* BANNER_CLASS = "VELDORBANNER";

const ResourceModule& EngineResources();
