// Must not build: dialogs/ sees no folder above it.
#include "desktop/application_vtl.h"
