#pragma once
// The project file (".zantrelip", XML) and the CSV import of IP thermostats.
// Stateless; user-interface thread only. The file declares UTF-8 but its text
// is Windows-1252, as earlier versions wrote it.
#include <QByteArray>
#include <QString>
#include <cstdint>

class TiXmlElement;

class CProjectFile
{
public:
    // Writes the whole project held by the document, atomically; false when
    // the file could not be written (nothing then replaced an older file).
    static bool StoreAll(const QString& strPath);
    // The file's bytes as StoreAll writes them.
    static QByteArray StoreAllToBytes();
    // Adds every element the file describes through the element factory.
    // False when the file cannot be opened or parsed or holds no element.
    static bool RestoreAll(const QString& strPath);
    // Adds one location per distinct location name and one IP thermostat per
    // good line; returns the number of thermostats added.
    static int ImportCsv(const QString& strPath);

    // Value elements: an element holding one text.
    static void WriteTextElement(TiXmlElement* pParent, const char* pszName, const QString& strValue);
    static void WriteIntElement(TiXmlElement* pParent, const char* pszName, int nValue);
    static void WriteWordElement(TiXmlElement* pParent, const char* pszName, uint16_t wValue);
    static void WriteBoolElement(TiXmlElement* pParent, const char* pszName, bool bValue);
    // Dotted quad of an address in network byte order.
    static void WriteIpElement(TiXmlElement* pParent, const char* pszName, uint32_t dwAddress);

    // False when the element is missing; the target is then left as it is.
    static bool ReadTextElement(const TiXmlElement* pParent, const char* pszName, QString& strValue);
    // A missing element gives 0 (and false).
    static bool ReadIntElement(const TiXmlElement* pParent, const char* pszName, int& nValue);
    // A missing element leaves the target as it is.
    static bool ReadWordElement(const TiXmlElement* pParent, const char* pszName, uint16_t& wValue);
    // A missing element gives 0; a text that is no address the all-ones address.
    static bool ReadIpElement(const TiXmlElement* pParent, const char* pszName, uint32_t& dwAddress);
    // "True" in any case is true; a missing element gives false.
    static bool ReadBoolElement(const TiXmlElement* pParent, const char* pszName, bool& bValue);
};
