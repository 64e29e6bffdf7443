/*
 * Times three calculations at their largest input, with every number from 1 up ticked. Each
 * benchmark builds its Table once, outside the timed loop, and DoNotOptimize keeps the compiler
 * from dropping a result that nothing reads.
 */
#include "core/formation.h"

#include <benchmark/benchmark.h>

namespace {

using namespace mamekazoe;

// The heaviest calculations the window can ask for: every box ticked.
const Column kAll = Column{}.set().reset(0);

void BM_三連複(benchmark::State& state)
{
    Table table;
    for (auto _ : state)
        benchmark::DoNotOptimize(三連複(table, kAll, kAll, kAll, 18));
}
BENCHMARK(BM_三連複);

void BM_三連単(benchmark::State& state)
{
    Table table;
    for (auto _ : state)
        benchmark::DoNotOptimize(三連単(table, kAll, kAll, kAll, 18));
}
BENCHMARK(BM_三連単);

void BM_枠連(benchmark::State& state)
{
    Table table;
    for (auto _ : state)
        benchmark::DoNotOptimize(枠連(table, kAll, kAll, 8, std::int16_t{18}));
}
BENCHMARK(BM_枠連);

} // namespace
