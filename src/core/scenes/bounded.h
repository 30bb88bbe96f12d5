#pragma once

#include "plan/plan.h"

#include <algorithm>
#include <optional>

namespace qv::scenes {

// Ports and scene numbers beyond a million mean nothing to any wall or
// matrix; holding typed and stored numbers to that keeps the counting of the
// browses and cycles clear of overflow.
inline constexpr int kNumberLimit = 1000000;

inline int bounded(int value)
{
    return std::clamp(value, -kNumberLimit, kNumberLimit);
}

// A number typed into one of the browse or cycle boxes, converted when used.
inline std::optional<int> boundedNumber(Plan& plan, const QString& text, const FieldName& field)
{
    const auto n = toIntOrStop(plan, text, field);
    return n ? std::optional<int>(bounded(*n)) : std::nullopt;
}

// The boxes, as the two interfaces name them.
namespace field {
inline FieldName interval() { return {QStringLiteral("切换间隔时间（S）"), QStringLiteral("Switch interval (S)")}; }
inline FieldName matrixStart() { return {QStringLiteral("矩阵输入起始端口"), QStringLiteral("Start port of Matrix Enter")}; }
inline FieldName matrixEnd() { return {QStringLiteral("矩阵输入终止端口"), QStringLiteral("End port of Matrix Enter")}; }
inline FieldName matrixOutput() { return {QStringLiteral("矩阵输出端口"), QStringLiteral("Matrix output port")}; }
inline FieldName startScene() { return {QStringLiteral("起始预案"), QStringLiteral("Start")}; }
inline FieldName endScene() { return {QStringLiteral("终止预案"), QStringLiteral("End")}; }
}  // namespace field

}  // namespace qv::scenes
