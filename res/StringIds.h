#pragma once
// Ids of the string table. Texts live in res/strings/*.inc as STR(name, id, text).

#define STR(name, id, text) constexpr unsigned name = id;
#include "res/strings/all.inc"
#undef STR
