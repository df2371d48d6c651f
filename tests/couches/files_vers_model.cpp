// Must not build: files/ sees no folder above it.
#include "model/basetl.h"
