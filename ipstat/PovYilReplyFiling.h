#pragma once
// Where the reply of each IP-thermostat command is kept: a slot or field of
// the thermostat or of one of its pages, or a handler of its own.
#include <memory>

#include "model/PovYilValue.h"
#include "platform/WinTypes.h"

// Files one reply's value record for the element the request named and takes
// the record (stored or freed). False for an id the catalogue does not hold.
bool FilePovYilReply(int nCmd, plat::DWORD dwID, int nResult, std::unique_ptr<SPovYilValue> pData);
