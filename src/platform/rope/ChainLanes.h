// The rope solves that take ropes side by side, one to a vector lane, with the single rope's arithmetic
// in every lane: SolveGroup (SolveDistanceChain) and RelaxGroup (RelaxDistanceConstraints). Included
// by ChainSolver.cpp once per vector width, inside a namespace that defines Vec (the vector), kLanes,
// JL_LANES_TARGET (the function attribute for that width) and the helpers below for Vec. No include
// guard: each inclusion compiles the same solves for another width.
//
// Helpers: Load, Store, Splat(float), Zero(), Sqrt, And, Or, MoveMask, Select(mask, yes, no),
// Greater(a, b), LessEqual(a, b), Joined(previousB, A) (integer bits equal), Gather(w, indices),
// Deltas(x, rows, out[4]) and Rows(rows, out[4]) (four components of every lane: x, y, z, w of the
// rows' deltas, or A, B, rest, lambda of the rows themselves), Spread(in[4], out[kLanes]) (back to one
// vec4 per lane).

// glm's dot of two vec4s, in its order: (x + y) + (z + w)
JL_LANES_TARGET inline Vec Dot(Vec ax, Vec ay, Vec az, Vec aw, Vec bx, Vec by, Vec bz, Vec bw) {
    return (ax * bx + ay * by) + (az * bz + aw * bw);
}

// What the forward sweep carries from one row to the next
struct Forward {
    Vec previousInversePivot, previousRhs, previousB, pnx, pny, pnz, pnw;
};

// Forward rows [from, to): build each row and eliminate the one below the diagonal as we go. With
// kEveryLane, every lane's chain has all those rows.
template <bool kEveryLane>
JL_LANES_TARGET inline void ForwardRows(size_t from, size_t to, const DistanceConstraint* const* first,
                                        const size_t* count, const glm::vec4* x, const float* w, Vec alpha,
                                        float* rows, Forward& f) {
    constexpr size_t kRow = 8 * kLanes;
    const Vec zero = Zero(), one = Splat(1.0f), minLength = Splat(kMinLength);
    for (size_t i = from; i < to; ++i) {
        const DistanceConstraint* row[kLanes];
        for (size_t k = 0; k < kLanes; ++k)
            row[k] = kEveryLane || i < count[k] ? first[k] + i : &kIdleRow;
        Vec fields[4];
        Rows(row, fields);
        const Vec rest = fields[2], lambda = fields[3];
        int a[kLanes], b[kLanes];
        for (size_t k = 0; k < kLanes; ++k)
            a[k] = row[k]->particleA, b[k] = row[k]->particleB;
        const Vec vwa = Gather(w, a), vwb = Gather(w, b);
        const Vec joined = i > 0 ? Joined(f.previousB, fields[0]) : zero;
        f.previousB = fields[1];
        Vec delta[4];
        Deltas(x, row, delta);
        const Vec dx = delta[0], dy = delta[1], dz = delta[2], dw = delta[3];
        const Vec length = Sqrt(Dot(dx, dy, dz, dw, dx, dy, dz, dw));
        Vec diagonal = (vwa + vwb) + alpha;
        const Vec live = And(Greater(length, minLength), Greater(diagonal, zero));
        const Vec inverseLength = one / length;
        const Vec nx = Select(live, dx * inverseLength, zero);
        const Vec ny = Select(live, dy * inverseLength, zero);
        const Vec nz = Select(live, dz * inverseLength, zero);
        const Vec nw = Select(live, dw * inverseLength, zero);
        const Vec right = Select(live, (rest - length) - alpha * lambda, zero);
        diagonal = Select(live, diagonal, one);
        float* const r = rows + i * kRow;
        Store(r, nx);
        Store(r + kLanes, ny);
        Store(r + 2 * kLanes, nz);
        Store(r + 3 * kLanes, nw);
        Store(r + 6 * kLanes, vwa);
        Store(r + 7 * kLanes, vwb);

        const Vec coupled = -vwa * Dot(f.pnx, f.pny, f.pnz, f.pnw, nx, ny, nz, nw);
        const Vec lower = Select(joined, coupled, zero);
        const Vec eliminated = lower * f.previousInversePivot;
        if (i > 0) Store(r - kRow + 4 * kLanes, eliminated); // the row above's upper
        const Vec inversePivot = one / (diagonal - lower * eliminated);
        const Vec rhs = (right - lower * f.previousRhs) * inversePivot;
        Store(r + 5 * kLanes, rhs);
        f.previousInversePivot = inversePivot;
        f.previousRhs = rhs;
        f.pnx = nx, f.pny = ny, f.pnz = nz, f.pnw = nw;
    }
}

// Backward rows [from, to), from the last: each Δλ moves its two particles along the constraint. With
// kEveryLane, every lane's chain has all those rows.
template <bool kEveryLane>
JL_LANES_TARGET inline void BackwardRows(size_t from, size_t to, DistanceConstraint* const* first,
                                         const size_t* count, Vec laneCount, glm::vec4* x, const float* rows,
                                         Vec& nextLambda) {
    constexpr size_t kRow = 8 * kLanes;
    for (size_t i = to; i-- > from;) {
        const float* const r = rows + i * kRow;
        const Vec dLambda = Load(r + 5 * kLanes) - Load(r + 4 * kLanes) * nextLambda;
        nextLambda = kEveryLane ? dLambda : Select(Greater(laneCount, Splat(float(i))), dLambda, Zero());
        const Vec sx = Load(r) * dLambda, sy = Load(r + kLanes) * dLambda;
        const Vec sz = Load(r + 2 * kLanes) * dLambda, sw = Load(r + 3 * kLanes) * dLambda;
        const Vec wa = Load(r + 6 * kLanes), wb = Load(r + 7 * kLanes);
        const Vec fromA[4] = {sx * wa, sy * wa, sz * wa, sw * wa};
        const Vec fromB[4] = {sx * wb, sy * wb, sz * wb, sw * wb};
        __m128 stepA[kLanes], stepB[kLanes];
        Spread(fromA, stepA);
        Spread(fromB, stepB);
        alignas(32) float d[kLanes];
        Store(d, dLambda);
        for (size_t k = 0; k < kLanes; ++k) {
            if (!kEveryLane && i >= count[k]) continue;
            DistanceConstraint& c = first[k][i];
            c.lambda += d[k];
            float* const a = &x[c.particleA].x;
            _mm_storeu_ps(a, _mm_sub_ps(_mm_loadu_ps(a), stepA[k]));
            float* const b = &x[c.particleB].x;
            _mm_storeu_ps(b, _mm_add_ps(_mm_loadu_ps(b), stepB[k]));
        }
    }
}

// Each lane's chain (none past the group's end), and the longest and shortest over every lane.
struct Lanes {
    size_t count[kLanes] = {};
    DistanceConstraint* first[kLanes] = {};
    alignas(32) float alphas[kLanes] = {};
    size_t longest = 0, shortest = 0;
};
JL_LANES_TARGET inline Lanes LanesOf(std::span<const DistanceChain> group) {
    Lanes l;
    l.shortest = group.size() < kLanes ? 0 : SIZE_MAX;
    for (size_t k = 0; k < group.size(); ++k) {
        l.count[k] = group[k].constraints.size();
        l.first[k] = group[k].constraints.data();
        l.alphas[k] = group[k].alpha;
        l.longest = std::max(l.longest, l.count[k]);
        l.shortest = std::min(l.shortest, l.count[k]);
    }
    return l;
}

JL_LANES_TARGET void SolveGroup(std::span<const DistanceChain> group, ParticlePool& pool,
                                ChainScratch& scratch) {
    glm::vec4* const x = pool.positions.data();
    const float* const w = pool.invMass.data();
    const Lanes lanes = LanesOf(group);
    const auto& count = lanes.count;
    const auto& first = lanes.first;
    const size_t longest = lanes.longest, shortest = lanes.shortest;
    if (longest == 0) return;
    alignas(32) float counts[kLanes] = {};
    for (size_t k = 0; k < kLanes; ++k)
        counts[k] = float(count[k]);
    // Row i, lane k: normal components at [8 i kLanes + c kLanes + k], then upper, rhs, wa, wb
    constexpr size_t kRow = 8 * kLanes;
    if (scratch.lanes.size() < longest * kRow) scratch.lanes.resize(longest * kRow);
    float* const rows = scratch.lanes.data();

    const Vec alpha = Load(lanes.alphas), zero = Zero(), one = Splat(1.0f);
    Forward f{one, zero, zero, zero, zero, zero, zero};
    ForwardRows<true>(0, shortest, first, count, x, w, alpha, rows, f);
    ForwardRows<false>(shortest, longest, first, count, x, w, alpha, rows, f);

    // Backward, row by row from the longest chain's end: each lane starts at its own last row (upper 0,
    // nothing carried in from the rows past it).
    for (size_t k = 0; k < group.size(); ++k)
        if (count[k] > 0) rows[(count[k] - 1) * kRow + 4 * kLanes + k] = 0.0f;
    const Vec laneCount = Load(counts);
    Vec nextLambda = zero;
    BackwardRows<false>(shortest, longest, first, count, laneCount, x, rows, nextLambda);
    BackwardRows<true>(0, shortest, first, count, laneCount, x, rows, nextLambda);
}

// One red-black sweep of RelaxDistanceConstraints over each chain, the chains side by side: the same
// projections in the same order within every chain.
// Rows i, i + 2, ... below `end` of every chain; returns where it stopped. With kEveryLane, every
// lane's chain has all those rows.
template <bool kEveryLane>
JL_LANES_TARGET inline size_t RelaxRows(size_t i, size_t end, DistanceConstraint* const* first,
                                        const size_t* count, glm::vec4* x, const float* w, Vec alpha) {
    const Vec zero = Zero(), minLength = Splat(kMinLength);
    for (; i < end; i += 2) {
        const DistanceConstraint* row[kLanes];
        int a[kLanes], b[kLanes];
        for (size_t k = 0; k < kLanes; ++k) {
            row[k] = kEveryLane || i < count[k] ? first[k] + i : &kIdleRow;
            a[k] = row[k]->particleA, b[k] = row[k]->particleB;
        }
        Vec fields[4];
        Rows(row, fields);
        const Vec rest = fields[2], lambda = fields[3];
        const Vec wa = Gather(w, a), wb = Gather(w, b);
        const Vec weight = (wa + wb) + alpha;
        Vec delta[4];
        Deltas(x, row, delta);
        const Vec length =
            Sqrt(Dot(delta[0], delta[1], delta[2], delta[3], delta[0], delta[1], delta[2], delta[3]));
        // No direction, or nothing can move: that lane's constraint is left alone
        const int skip = MoveMask(Or(Greater(minLength, length), LessEqual(weight, zero)));

        // Δλ = (-C - α λ) / (wa + wb + α), along the constraint's direction (one division for both)
        const Vec perLength = ((rest - length) - alpha * lambda) / (weight * length);
        alignas(32) float lambdas[kLanes];
        Store(lambdas, lambda + perLength * length);
        const Vec step[4] = {delta[0] * perLength, delta[1] * perLength, delta[2] * perLength,
                             delta[3] * perLength};
        const Vec fromA[4] = {step[0] * wa, step[1] * wa, step[2] * wa, step[3] * wa};
        const Vec fromB[4] = {step[0] * wb, step[1] * wb, step[2] * wb, step[3] * wb};
        __m128 stepA[kLanes], stepB[kLanes];
        Spread(fromA, stepA);
        Spread(fromB, stepB);
        for (size_t k = 0; k < kLanes; ++k) {
            if ((!kEveryLane && i >= count[k]) || (skip >> k) & 1) continue;
            first[k][i].lambda = lambdas[k];
            float* const pa = &x[a[k]].x;
            _mm_storeu_ps(pa, _mm_sub_ps(_mm_loadu_ps(pa), stepA[k]));
            float* const pb = &x[b[k]].x;
            _mm_storeu_ps(pb, _mm_add_ps(_mm_loadu_ps(pb), stepB[k]));
        }
    }
    return i;
}

// One red-black sweep of RelaxDistanceConstraints over each chain, the chains side by side: the same
// projections in the same order within every chain.
JL_LANES_TARGET void RelaxGroup(std::span<const DistanceChain> group, bool oddFirst, ParticlePool& pool) {
    glm::vec4* const x = pool.positions.data();
    const float* const w = pool.invMass.data();
    const Lanes lanes = LanesOf(group);
    const auto& count = lanes.count;
    const auto& first = lanes.first;
    const size_t longest = lanes.longest, shortest = lanes.shortest;
    const Vec alpha = Load(lanes.alphas);
    for (const size_t start : {oddFirst ? size_t(1) : size_t(0), oddFirst ? size_t(0) : size_t(1)}) {
        const size_t i = RelaxRows<true>(start, shortest, first, count, x, w, alpha);
        RelaxRows<false>(i, longest, first, count, x, w, alpha);
    }
}
