/*
 * Looks carriers up in one fixed table, by name to build a text address and by domain to split
 * one, always ignoring case. The name list for the combos is the table's names with "Other"
 * appended last.
 */
#include "ippages/plans/EmailRules.h"

#include <array>

namespace email {

namespace {

struct SCarrier
{
    const char16_t* pszName;
    const char16_t* pszDomain;
};
// Each name and each domain occurs once, so a lookup by either finds at most one entry; this order
// is the list order.
const std::array<SCarrier, 20> kCarriers = {{
    {u"Verizon", u"vtext.com"},
    {u"AT&T (formerly Cingular)", u"txt.att.net"},
    {u"T-Mobile", u"tmomail.net"},
    {u"Sprint (Sprint Nextel)", u"messaging.sprintpcs.com"},
    {u"Nextel (Sprint Nextel)", u"page.nextel.com"},
    {u"Alltel", u"message.alltel.com"},
    {u"Boost Mobile", u"myboostmobile.com"},
    {u"Cricket Wireless", u"sms.mycricket.com"},
    {u"Virgin Mobile USA", u"vmobl.com"},
    {u"Bell Canada", u"txt.bell.ca"},
    {u"Centennial Wireless", u"cwemail.com"},
    {u"Cellular South", u"csouth1.com"},
    {u"Cincinnati Bell", u"gocbw.com"},
    {u"Metro PCS 1", u"mymetropcs.com"},
    {u"Metro PCS 2", u"metropcs.sms.us"},
    {u"Quest", u"qwestmp.com"},
    {u"Rogers", u"pcs.rogers.com"},
    {u"Suncom", u"tms.suncom.com"},
    {u"Telus", u"msg.telus.com"},
    {u"U.S. Cellular", u"email.uscc.net"},
}};

} // namespace

const QStringList& CarrierNames()
{
    // A function-local static: the list is built on the first call only, and the same object is
    // returned each time after.
    static const QStringList names = [] {
        QStringList l;
        for (const SCarrier& c : kCarriers)
            l << QString::fromUtf16(c.pszName);
        l << OtherCarrier();
        return l;
    }();
    return names;
}

QString OtherCarrier()
{
    return QStringLiteral("Other");
}

QString CarrierDomain(const QString& strCarrier)
{
    for (const SCarrier& c : kCarriers)
        if (strCarrier.compare(QString::fromUtf16(c.pszName), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(c.pszDomain);
    return QString();
}

STextAddress SplitTextAddress(const QString& strAddress)
{
    STextAddress parts;
    // Only the first "@" splits: "555@a@b" gives mobile "555" and domain "a@b", which no carrier
    // has. A leading "@" still sets bHasMobile, with an empty number.
    const qsizetype at = strAddress.indexOf(u'@');
    if (at >= 0) {
        parts.bHasMobile = true;
        parts.strMobile = strAddress.left(at);
    }
    // Without "@" the whole address is compared as the domain, and the carrier stays "Other"
    // unless an entry's domain matches.
    const QString strDomain = at >= 0 ? strAddress.mid(at + 1) : strAddress;
    parts.strCarrier = OtherCarrier();
    for (const SCarrier& c : kCarriers)
        if (strDomain.compare(QString::fromUtf16(c.pszDomain), Qt::CaseInsensitive) == 0) {
            parts.strCarrier = QString::fromUtf16(c.pszName);
            break;
        }
    return parts;
}

QString TextAddress(const QString& strMobile, const QString& strDomain)
{
    return strMobile + u'@' + strDomain;
}

} // namespace email
