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

bool isProcedure(const TypedUnit& unit) {
    return (unit.kind == UnitKind::Subroutine || unit.kind == UnitKind::Function) &&
           !unit.name.empty();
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

class TreeBuilder {
  public:
    explicit TreeBuilder(std::vector<TypedFile> files) { tree_.files = std::move(files); }
    TypedTree run();

  private:
    void treeSignatures();
    TypedSignature unitSignature(const TypedUnit& unit) const;
    void outsideSignatures();
    bool propagateWrites();
    void refreshWrittenParams();
    void commonBlocks();
    void loopFacts();
    const TypedSignature* calleeOf(const TypedUnit& caller, const TypedCall& call) const;

    TypedTree tree_;
    std::unordered_map<std::string, UnitAt> units_; // the first unit of each name
};

TypedTree TreeBuilder::run() {
    treeSignatures();
    outsideSignatures();
    while (propagateWrites())
        refreshWrittenParams();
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
        param.written = name->written;
        if (!name->bounds.empty()) {
            param.shape = TypedParam::Shape::Array;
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

void TreeBuilder::outsideSignatures() {
    for (const TypedFile& file : tree_.files) {
        for (const TypedUnit& unit : file.units) {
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
                for (const TypedActual& actual : call.actuals)
                    signature.params.push_back(paramOfActual(unit, actual, true));
                tree_.signatures.emplace(call.callee, std::move(signature));
            }
        }
    }
}

const TypedSignature* TreeBuilder::calleeOf(const TypedUnit& caller, const TypedCall& call) const {
    const TypedName* name = caller.find(call.callee);
    if (name && (name->argument >= 0 || name->statementFunction))
        return nullptr;
    return tree_.signature(call.callee);
}

// One round over every call of every unit: an actual passed to a written parameter is written.
bool TreeBuilder::propagateWrites() {
    bool changed = false;
    for (TypedFile& file : tree_.files) {
        for (TypedUnit& unit : file.units) {
            for (const TypedCall& call : unit.calls) {
                const TypedSignature* callee = calleeOf(unit, call);
                if (!callee)
                    continue;
                const std::size_t count = std::min(call.actuals.size(), callee->params.size());
                for (std::size_t k = 0; k < count; ++k) {
                    const TypedActual& actual = call.actuals[k];
                    const TypedParam& param = callee->params[k];
                    if (!param.written || actual.name.empty() ||
                        param.shape == TypedParam::Shape::Procedure)
                        continue;
                    const auto it = unit.index.find(actual.name);
                    if (it == unit.index.end())
                        continue;
                    TypedName& name = unit.names[it->second];
                    if (name.written || name.isParameter || isProcedureName(name))
                        continue;
                    name.written = true;
                    changed = true;
                }
            }
        }
    }
    return changed;
}

void TreeBuilder::refreshWrittenParams() {
    for (const auto& [name, at] : units_) {
        const TypedUnit& unit = tree_.files[at.file].units[at.unit];
        TypedSignature& signature = tree_.signatures[name];
        for (std::size_t k = 0; k < unit.dummies.size() && k < signature.params.size(); ++k) {
            TypedParam& param = signature.params[k];
            const TypedName* dummy = unit.find(unit.dummies[k]);
            if (dummy && param.shape != TypedParam::Shape::Procedure)
                param.written = dummy->written;
        }
    }
}

void TreeBuilder::commonBlocks() {
    for (const TypedFile& file : tree_.files) {
        for (const TypedUnit& unit : file.units) {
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
    for (TypedFile& file : tree_.files) {
        for (TypedUnit& unit : file.units) {
            for (LoopFacts& loop : unit.loops) {
                bool invariant = !loop.boundsWrittenInBody;
                bool inCommon = false;
                for (const std::string& bound : loop.boundNames) {
                    const TypedName* name = unit.find(bound);
                    inCommon = inCommon || (name && !name->common.empty());
                }
                for (const TypedCall& call : unit.calls) {
                    if (!invariant)
                        break;
                    if (call.line <= loop.line || call.line > loop.lastLine)
                        continue;
                    if (inCommon) {
                        invariant = false;
                        break;
                    }
                    const TypedSignature* callee = calleeOf(unit, call);
                    for (std::size_t k = 0; k < call.actuals.size(); ++k) {
                        const TypedActual& actual = call.actuals[k];
                        if (actual.name.empty())
                            continue;
                        bool bound = false;
                        for (const std::string& name : loop.boundNames)
                            bound = bound || name == actual.name;
                        const bool written =
                            callee ? k < callee->params.size() && callee->params[k].written : false;
                        if (bound && written)
                            invariant = false;
                    }
                }
                loop.boundsInvariant = invariant;
            }
        }
    }
}

} // namespace

TypedTree buildTypedTree(std::vector<TypedFile> files) {
    return TreeBuilder(std::move(files)).run();
}
