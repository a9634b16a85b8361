#include "platform/core/Jobs.h"

namespace engine {

JobHandle Jobs::ScheduleParallelFor(int count, int batchSize, const std::function<void(int)>& body) {
    // Batches are small and completed at once by every caller, so they run inline on the main thread:
    // the same results as workers, without the hand-over cost.
    (void)batchSize;
    for (int i = 0; i < count; ++i) body(i);
    return {};
}

JobHandle Jobs::Schedule(const std::function<void()>& body) {
    body();
    return {};
}

}  // namespace engine
