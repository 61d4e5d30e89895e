/*
 * Defines SPovYilValue's destructor out of line as the defaulted one.
 */
#include "ipstat/PovYilValue.h"

SPovYilValue::~SPovYilValue() = default;
