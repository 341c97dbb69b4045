// QV_EXPORT marks the classes and statics that the evaluation library exports to the table modules. The engine is
// built as a static library with hidden visibility; the shared library defines QV_ITEMS_EVALUATE_EXPORTS when it
// compiles the engine, and only then are the marked names visible outside it.
#pragma once

#if defined(QV_ITEMS_EVALUATE_EXPORTS)
#define QV_EXPORT __attribute__((visibility("default")))
#else
#define QV_EXPORT
#endif
