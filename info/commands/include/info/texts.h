// Small text helpers of the info module: string resources, control texts and texts cut to their room.
#pragma once

#include <cstddef>
#include <string>

#include "mfc/string.h"
#include "mfc/wnd.h"

// String resource `id` of the current resource library; empty when it has none.
CString ResourceText(UINT id);
// The window's text.
std::string ControlText(const CWnd& window);
// A settings file's value, read into a buffer of `size` bytes (so at most size - 1 characters).
std::string ReadSetting(const char* section, const char* key, const char* fallback, const std::string& file,
                        std::size_t size = 256);
// The text cut to at most `limit` characters.
std::string CutText(std::string text, std::size_t limit);
// The text cut to fit a buffer of `size` bytes (at most size - 1 characters) and written into it, ended with a zero.
void CopyCut(char* target, std::size_t size, const std::string& text);
