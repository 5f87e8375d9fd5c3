// A loadable library that is no plug-in module: it exports no descriptor.
#include "fake_export.h"

extern "C" {
FAKE_EXPORT int tq_fake_module_marker = 1;
}
