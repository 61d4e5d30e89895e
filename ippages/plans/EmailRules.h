#pragma once
// The mobile carriers whose mail gateways turn an e-mail into a text message,
// and how a contact's text address is made from and split into a mobile
// number and a carrier.
#include <QString>
#include <QStringList>

namespace email {

// The carrier names in the order the lists show them, "Other" (no gateway,
// the address typed by hand) last.
const QStringList& CarrierNames();
QString OtherCarrier();
// The gateway domain of a carrier name (any case); empty for "Other" and
// unknown names.
QString CarrierDomain(const QString& strCarrier);

// A stored text address taken apart: the mobile number is what comes before
// the first "@" (none without one); the carrier is the one whose domain
// (any case) is what follows it (the whole address without "@"), else "Other".
struct STextAddress
{
    bool bHasMobile = false;
    QString strMobile;
    QString strCarrier;
};
STextAddress SplitTextAddress(const QString& strAddress);
// "<mobile>@<domain>".
QString TextAddress(const QString& strMobile, const QString& strDomain);

} // namespace email
