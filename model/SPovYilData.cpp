/*
 * Behaviour of an IP thermostat's connection root. Copies carry its configuration and last-known
 * state. Reset drops the login state, the unanswered flag and the status history. AddStatus keeps
 * a bounded history, and GetCurrentStatus returns its newest entry.
 */
#include "model/SPovYilData.h"

#include "res/StringIds.h"

namespace Elements {

SPovYilData::SPovYilData(uint32_t id)
    : STarget(id), addr{}, nConnectionStatus(IDS_CONN_UNKNOWN)
{
    addr.sin_family = AF_INET;
}

SPovYilData::SPovYilData(const SPovYilData& other)
    : STarget(other), addr{}
{
    // The base copy takes only id and name, so pending requests stay with the source. Every other
    // field comes from CopyFields, which must list any field that is added.
    CopyFields(other);
}

SPovYilData& SPovYilData::operator=(const SPovYilData& other)
{
    if (this != &other) {
        STarget::operator=(other);
        CopyFields(other);
    }
    return *this;
}

SPovYilData::~SPovYilData() = default;

void SPovYilData::CopyFields(const SPovYilData& other)
{
    dwParentID = other.dwParentID;
    addr = other.addr;
    strMac = other.strMac;
    wHttpPort = other.wHttpPort;
    strUser = other.strUser;
    strPassword = other.strPassword;
    bHashedLogin = other.bHashedLogin;
    bDataValid = other.bDataValid;
    bWriteAccess = other.bWriteAccess;
    nModelCode = other.nModelCode;
    bWifi = other.bWifi;
    bHumidity = other.bHumidity;
    bEFlag = other.bEFlag;
    nOverrideMinutes = other.nOverrideMinutes;
    bNS = other.bNS;
    nLoginState = other.nLoginState;
    nConnectionStatus = other.nConnectionStatus;
    strModel = other.strModel;
    strFirmware = other.strFirmware;
    nFailureScore = other.nFailureScore;
    bUnanswered = other.bUnanswered;
    lstStatus = other.lstStatus;
}

uint32_t SPovYilData::GetType() const
{
    return ET_POVYIL;
}

void SPovYilData::Reset()
{
    nLoginState = 0;
    bUnanswered = 0;
    lstStatus.clear();
}

bool SPovYilData::IsEstablished() const
{
    // A connection that is otherwise established still does not count while nModelCode is 1.
    return nConnectionStatus == int32_t(IDS_CONN_ESTABLISHED) && nModelCode != 1;
}

void SPovYilData::AddStatus(const SPovYilStatus& status)
{
    lstStatus.push_back(status);
    // The oldest records drop first once the list grows past MAX_STATUS_RECORDS.
    while (lstStatus.size() > MAX_STATUS_RECORDS)
        lstStatus.pop_front();
}

const SPovYilStatus* SPovYilData::GetCurrentStatus() const
{
    // Null before any status has been added, or after Reset.
    return lstStatus.empty() ? nullptr : &lstStatus.back();
}

} // namespace Elements
