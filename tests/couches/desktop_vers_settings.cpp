// Must not build: desktop/ sees no folder above it.
#include "settings/couleurs_f.h"
