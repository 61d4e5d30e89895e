#pragma once
// Connection kinds of a device record (wConnectionKind), each with its transport.
#include <cstdint>

enum : std::uint16_t {
    CONN_KIND_DUMMY = 16,
    CONN_KIND_SERIAL = 32,
    CONN_KIND_MODEM = 64,
    CONN_KIND_TELNET = 128,
    CONN_KIND_NONE = 256, // the notification window only; the connect fails
    CONN_KIND_RAW_TCP = 512,
    CONN_KIND_HTTP = 1024,
};
