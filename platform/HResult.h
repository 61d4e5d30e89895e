#pragma once
#include <cstdint>

// COM-style result codes: 0 success, 1 success with nothing done, negative failures.
namespace plat {

using HRESULT = std::int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// The failure code of a system or HTTP error number (0 stays success).
constexpr HRESULT HRESULT_FROM_WIN32(std::uint32_t nError)
{
    return nError == 0 ? S_OK : static_cast<HRESULT>((nError & 0xFFFFu) | 0x80070000u);
}

// The error number back from such a failure code; 0 for other codes.
constexpr std::uint32_t Win32FromHResult(HRESULT hr)
{
    return (static_cast<std::uint32_t>(hr) & 0xFFFF0000u) == 0x80070000u
               ? static_cast<std::uint32_t>(hr) & 0xFFFFu
               : 0;
}

} // namespace plat
