// A loadable library that is no plug-in module: it exports no descriptor.
extern "C" {
__attribute__((visibility("default"))) int tq_fake_module_marker = 1;
}
