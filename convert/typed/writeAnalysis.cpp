// SPDX-License-Identifier: MIT
// Joins the files' units into a tree: signatures of the units and of the callees outside it,
// the written dummies found to a fixpoint over the calls, the COMMON blocks and the loop facts
// that depend on what calls write.
#include "convert/typed/writeAnalysis.h"

#include <algorithm>
#include <utility>

namespace {

struct UnitAt {
    std::size_t file;
    std::size_t unit;
};

// A unit that C++ can name: a header without a name (or a number for one) gives none.
bool isProcedure(const TypedUnit& unit) {
    return (unit.kind == UnitKind::Subroutine || unit.kind == UnitKind::Function) &&
           !unit.name.empty() && !(unit.name[0] >= '0' && unit.name[0] <= '9');
}

bool isProcedureName(const TypedName& name) {
    return name.bounds.empty() &&
           (name.external || name.calledAsFunction || name.calledAsSubroutine);
}

// How a callee outside the tree takes an actual: read off the actual's form, always written
// (unless a procedure's parameter, which the caller passes as const).
TypedParam paramOfActual(const TypedUnit& caller, const TypedActual& actual, bool written) {
    TypedParam param;
    param.written = written;
    param.type = actual.type;
    const TypedName* name = actual.name.empty() ? nullptr : caller.find(actual.name);
    switch (actual.form) {
    case TypedActual::Form::Constant:
    case TypedActual::Form::Substring:
        param.shape = TypedParam::Shape::Text;
        param.type = TypedType::Character;
        param.charLength = "*";
        return param;
    case TypedActual::Form::Element:
        param.shape = TypedParam::Shape::Array;
        if (name && caller.typeOf(*name) == TypedType::Character) {
            param.shape = TypedParam::Shape::Text;
            param.charLength = "*";
        }
        return param;
    case TypedActual::Form::Name:
        if (name && !name->bounds.empty()) {
            param.shape = TypedParam::Shape::Array;
            param.charLength = name->charLength;
        } else if (name && isProcedureName(*name) && !name->statementFunction) {
            param.shape = TypedParam::Shape::Procedure;
            param.type = name->calledAsSubroutine ? TypedType::None : caller.typeOf(*name);
            param.written = false;
        } else if (name && caller.typeOf(*name) == TypedType::Character) {
            param.shape = TypedParam::Shape::Text;
            param.charLength = "*";
        }
        return param;
    default:
        return param;
    }
}

constexpr std::size_t noName = std::size_t(-1);

// A unit's calls with the callee's signature and the caller's name of each actual found once,
// so that the rounds of the fixpoint look nothing up. The actuals of all the unit's calls are
// in one vector: those of call c begin at firstActual[c] and end where call c + 1's begin.
struct ResolvedUnit {
    TypedUnit* unit = nullptr;
    TypedSignature* own = nullptr; // the unit's signature when it is the first of its name
    std::vector<const TypedSignature*> callees; // none: a procedure dummy, a statement function
    std::vector<std::size_t> firstActual;       // one per call, then the end of the last
    std::vector<std::size_t> actualNames;       // into the caller's names; noName for none
};

class TreeBuilder {
  public:
    explicit TreeBuilder(std::vector<TypedFile> files) { tree_.files = std::move(files); }
    TypedTree run();

  private:
    void treeSignatures();
    TypedSignature unitSignature(const TypedUnit& unit) const;
    bool procedureParamsFromCallees();
    void outsideSignatures();
    void outsideSignaturesOf(const TypedUnit& unit);
    void resolveCalls();
    bool propagateWrites();
    void commonBlocks();
    void loopFacts();

    TypedTree tree_;
    std::unordered_map<std::string, UnitAt> units_; // the first unit of each name
    std::vector<ResolvedUnit> resolved_;
};

TypedTree TreeBuilder::run() {
    treeSignatures();
    while (procedureParamsFromCallees()) {
    }
    outsideSignatures();
    resolveCalls();
    while (propagateWrites()) {
    }
    commonBlocks();
    loopFacts();
    return std::move(tree_);
}

void TreeBuilder::treeSignatures() {
    for (std::size_t f = 0; f < tree_.files.size(); ++f) {
        const std::vector<TypedUnit>& units = tree_.files[f].units;
        for (std::size_t u = 0; u < units.size(); ++u) {
            if (!isProcedure(units[u]) || units_.count(units[u].name) != 0)
                continue;
            units_.emplace(units[u].name, UnitAt{f, u});
            tree_.signatures.emplace(units[u].name, unitSignature(units[u]));
        }
    }
}

TypedSignature TreeBuilder::unitSignature(const TypedUnit& unit) const {
    TypedSignature signature;
    signature.name = unit.name;
    signature.spelling = unit.spelling;
    signature.kind = unit.kind;
    signature.result = unit.kind == UnitKind::Function ? unit.resultType : TypedType::None;
    signature.resultCharLength = unit.resultCharLength;
    signature.inTree = true;
    signature.params.reserve(unit.dummies.size());
    for (const std::string& dummy : unit.dummies) {
        TypedParam param;
        const TypedName* name = dummy == "*" ? nullptr : unit.find(dummy);
        if (!name) {
            // An alternate return takes no C++ parameter.
            param.type = TypedType::None;
            param.written = false;
            signature.params.push_back(std::move(param));
            continue;
        }
        param.type = unit.typeOf(*name);
        // The statements of an untyped unit were not read: it may write any argument.
        param.written = name->written || !unit.untypedReason.empty();
        if (!name->bounds.empty()) {
            param.shape = TypedParam::Shape::Array;
            param.charLength = name->charLength;
        } else if (isProcedureName(*name)) {
            param.shape = TypedParam::Shape::Procedure;
            param.written = false;
            param.type = name->calledAsSubroutine ? TypedType::None : param.type;
            for (const TypedCall& call : unit.calls) {
                if (call.callee != dummy)
                    continue;
                for (const TypedActual& actual : call.actuals) {
                    TypedParam inner = paramOfActual(unit, actual, false);
                    if (inner.shape == TypedParam::Shape::Array &&
                        actual.form == TypedActual::Form::Name)
                        inner.written = false;
                    // A procedure dummy takes an element as the value the call writes.
                    if (inner.shape == TypedParam::Shape::Array &&
                        actual.form == TypedActual::Form::Element)
                        inner.shape = TypedParam::Shape::Scalar;
                    param.procedureParams.push_back(std::move(inner));
                }
                break;
            }
        } else if (param.type == TypedType::Character) {
            param.shape = TypedParam::Shape::Text;
            param.charLength = name->charLength.empty() ? std::string("1") : name->charLength;
        }
        signature.params.push_back(std::move(param));
    }
    return signature;
}

// A procedure dummy that its unit only passes on takes its parameters from the procedure
// parameter it is passed to. One round; true when a signature changed.
bool TreeBuilder::procedureParamsFromCallees() {
    bool changed = false;
    for (const auto& [name, at] : units_) {
        const TypedUnit& unit = tree_.files[at.file].units[at.unit];
        TypedSignature& signature = tree_.signatures.at(name);
        for (std::size_t k = 0; k < signature.params.size() && k < unit.dummies.size(); ++k) {
            TypedParam& param = signature.params[k];
            if (param.shape != TypedParam::Shape::Procedure || !param.procedureParams.empty())
                continue;
            const std::string& dummy = unit.dummies[k];
            for (const TypedCall& call : unit.calls) {
                const auto callee = tree_.signatures.find(call.callee);
                if (call.callee == dummy || callee == tree_.signatures.end())
                    continue;
                for (std::size_t j = 0; j < call.actuals.size(); ++j) {
                    if (call.actuals[j].name != dummy || j >= callee->second.params.size())
                        continue;
                    const TypedParam& passed = callee->second.params[j];
                    if (passed.shape == TypedParam::Shape::Procedure &&
                        !passed.procedureParams.empty() && param.procedureParams.empty()) {
                        // Not called here, so its kind of value is the callee's to say too.
                        param.procedureParams = passed.procedureParams;
                        param.type = passed.type;
                        changed = true;
                    }
                }
            }
        }
    }
    return changed;
}

// Typed callers first: an untyped unit's calls stop where its reading stopped.
void TreeBuilder::outsideSignatures() {
    for (const bool typedCallers : {true, false}) {
        for (const TypedFile& file : tree_.files) {
            for (const TypedUnit& unit : file.units) {
                if (unit.untypedReason.empty() == typedCallers)
                    outsideSignaturesOf(unit);
            }
        }
    }
}

void TreeBuilder::outsideSignaturesOf(const TypedUnit& unit) {
    for (const TypedCall& call : unit.calls) {
        if (tree_.signatures.count(call.callee) != 0)
            continue;
        const TypedName* name = unit.find(call.callee);
        if (name && (name->argument >= 0 || name->statementFunction))
            continue;
        TypedSignature signature;
        signature.name = call.callee;
        signature.spelling = name ? name->spelling : call.callee;
        signature.kind = call.subroutine ? UnitKind::Subroutine : UnitKind::Function;
        if (!call.subroutine && name) {
            signature.result = unit.typeOf(*name);
            signature.resultCharLength = name->charLength;
        }
        signature.params.reserve(call.actuals.size());
        for (const TypedActual& actual : call.actuals)
            signature.params.push_back(paramOfActual(unit, actual, true));
        tree_.signatures.emplace(call.callee, std::move(signature));
    }
}

void TreeBuilder::resolveCalls() {
    std::size_t units = 0;
    for (const TypedFile& file : tree_.files)
        units += file.units.size();
    resolved_.reserve(units);
    for (std::size_t f = 0; f < tree_.files.size(); ++f) {
        for (std::size_t u = 0; u < tree_.files[f].units.size(); ++u) {
            TypedUnit& unit = tree_.files[f].units[u];
            ResolvedUnit resolved;
            resolved.unit = &unit;
            const auto own = units_.find(unit.name);
            if (own != units_.end() && own->second.file == f && own->second.unit == u)
                resolved.own = &tree_.signatures.at(unit.name);
            std::size_t actuals = 0;
            for (const TypedCall& call : unit.calls)
                actuals += call.actuals.size();
            resolved.callees.reserve(unit.calls.size());
            resolved.firstActual.reserve(unit.calls.size() + 1);
            resolved.actualNames.reserve(actuals);
            for (const TypedCall& call : unit.calls) {
                const auto name = unit.index.find(call.callee);
                const bool local =
                    name != unit.index.end() && (unit.names[name->second].argument >= 0 ||
                                                 unit.names[name->second].statementFunction);
                const auto signature = tree_.signatures.find(call.callee);
                resolved.callees.push_back(
                    !local && signature != tree_.signatures.end() ? &signature->second : nullptr);
                resolved.firstActual.push_back(resolved.actualNames.size());
                for (const TypedActual& actual : call.actuals) {
                    const auto it =
                        actual.name.empty() ? unit.index.end() : unit.index.find(actual.name);
                    resolved.actualNames.push_back(it == unit.index.end() ? noName : it->second);
                }
            }
            resolved.firstActual.push_back(resolved.actualNames.size());
            resolved_.push_back(std::move(resolved));
        }
    }
}

// One round over every call of every unit: an actual passed to a written parameter is written,
// and so is the parameter of the caller's own signature that it is.
bool TreeBuilder::propagateWrites() {
    bool changed = false;
    for (ResolvedUnit& resolved : resolved_) {
        TypedUnit& unit = *resolved.unit;
        if (!unit.untypedReason.empty())
            continue;
        for (std::size_t c = 0; c < resolved.callees.size(); ++c) {
            const TypedSignature* callee = resolved.callees[c];
            if (!callee)
                continue;
            const std::size_t* actualNames = resolved.actualNames.data() + resolved.firstActual[c];
            const std::size_t count = std::min(
                resolved.firstActual[c + 1] - resolved.firstActual[c], callee->params.size());
            for (std::size_t k = 0; k < count; ++k) {
                const TypedParam& param = callee->params[k];
                const std::size_t index = actualNames[k];
                if (index == noName || !param.written ||
                    param.shape == TypedParam::Shape::Procedure)
                    continue;
                TypedName& name = unit.names[index];
                if (name.written || name.isParameter || isProcedureName(name))
                    continue;
                name.written = true;
                changed = true;
                if (resolved.own && name.argument >= 0 &&
                    std::size_t(name.argument) < resolved.own->params.size())
                    resolved.own->params[std::size_t(name.argument)].written = true;
            }
        }
    }
    return changed;
}

void TreeBuilder::commonBlocks() {
    for (const TypedFile& file : tree_.files) {
        for (const TypedUnit& unit : file.units) {
            // An untyped unit uses no block of the header.
            if (!unit.untypedReason.empty())
                continue;
            for (const TypedName& name : unit.names) {
                if (name.common.empty() || tree_.commons.count(name.common) != 0)
                    continue;
                TypedCommon block;
                block.name = name.common;
                block.definingFile = file.path;
                for (const TypedName& member : unit.names) {
                    if (member.common == name.common)
                        block.members.push_back(member);
                }
                std::sort(block.members.begin(), block.members.end(),
                          [](const TypedName& a, const TypedName& b) {
                              return a.commonPosition < b.commonPosition;
                          });
                tree_.commons.emplace(name.common, std::move(block));
            }
        }
    }
}

// A loop's bounds are invariant when no statement of its body writes a name of them: itself,
// or by a call that passes it to a written parameter; a name in COMMON is lost to any call.
void TreeBuilder::loopFacts() {
    for (const ResolvedUnit& resolved : resolved_) {
        TypedUnit& unit = *resolved.unit;
        const std::vector<TypedCall>& calls = unit.calls;
        for (LoopFacts& loop : unit.loops) {
            bool invariant = !loop.boundsWrittenInBody;
            bool inCommon = false;
            for (const std::string& bound : loop.boundNames) {
                const auto it = unit.index.find(bound);
                inCommon =
                    inCommon || (it != unit.index.end() && !unit.names[it->second].common.empty());
            }
            // Calls are kept in source order: the body's are those after the DO statement up
            // to the loop's last line.
            std::size_t c =
                std::size_t(std::upper_bound(calls.begin(), calls.end(), loop.line,
                                             [](std::size_t line, const TypedCall& call) {
                                                 return line < call.line;
                                             }) -
                            calls.begin());
            for (; invariant && c < calls.size() && calls[c].line <= loop.lastLine; ++c) {
                if (inCommon) {
                    invariant = false;
                    break;
                }
                const TypedSignature* callee = resolved.callees[c];
                if (!callee)
                    continue;
                for (std::size_t k = 0; k < calls[c].actuals.size(); ++k) {
                    const std::string& name = calls[c].actuals[k].name;
                    if (name.empty() || k >= callee->params.size() || !callee->params[k].written)
                        continue;
                    for (const std::string& bound : loop.boundNames)
                        invariant = invariant && bound != name;
                }
            }
            loop.boundsInvariant = invariant;
        }
    }
}

} // namespace

TypedTree buildTypedTree(std::vector<TypedFile> files) {
    return TreeBuilder(std::move(files)).run();
}
