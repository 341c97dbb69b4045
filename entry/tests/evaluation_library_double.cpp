// TEST DOUBLE of the evaluation library "QvItemsEvaluate.dll", built only while the real library is not part of the
// build: the loader's tests need a module of that name to load, keep and free, and nothing more. It has no exports
// of the real library.
#define QOR_TEST_DOUBLE_EXPORT extern "C" __attribute__((visibility("default")))

QOR_TEST_DOUBLE_EXPORT int QvItemsEvaluateTestDouble() { return 1; }
