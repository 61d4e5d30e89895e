#pragma once
// Value records as one line of text, so tables of cases can say what a record
// holds before and after a command: the fields after the module number in
// record order, "|" between them. Flags are 0/1, dates "2024-03-05 14:07:09",
// times of day "06:30:00", an invalid date-time "invalid".
#include <QString>
#include <memory>

struct SPovYilValue;

QString RecordText(const SPovYilValue& value);
// Sets the record's fields from such a text; false when the text does not fit.
bool SetRecordText(SPovYilValue& value, const QString& text);
// A record of the type the catalogue binds to the id, with its defaults.
std::unique_ptr<SPovYilValue> MakeRecord(int nId);
