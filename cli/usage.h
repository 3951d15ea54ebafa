#pragma once

// The help, page by page, in UTF-8.
constexpr int usage_page_count = 2;
const char* usage_page(int index);

// The two pages of help, with a key press between them when a terminal shows them.
void show_usage();
