#pragma once
// Where the reply of each IP-thermostat command is kept: a slot or field of
// the thermostat or of one of its pages, or a handler of its own.
#include <cstdint>
#include <memory>

#include "model/PovYilValue.h"
#include "platform/WinTypes.h"

// Files one reply's value record for the element the request named and takes
// the record (stored or freed). False for an id the catalogue does not hold.
bool FilePovYilReply(int nCmd, plat::DWORD dwID, int nResult, std::unique_ptr<SPovYilValue> pData);

// For a read of several lines that got some of them, the lines it did not get
// (bit n for line n), whatever its result; 0 for any other reply. Asked
// before the reply is filed.
uint32_t PovYilPartialRead(int nCmd, const SPovYilValue* pData);
