// Must not build: model/ sees no folder above it.
#include "window/cellule_accessible.h"
