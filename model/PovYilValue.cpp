/*
 * Defines the root value record's virtual destructor out of line.
 */
#include "model/PovYilValue.h"

SPovYilValue::~SPovYilValue() = default;
