/*
 * Turns the model's globals into a fixed-length byte record and back. CurrentGame and PutGame copy
 * between the globals and a TGameState; WriteGameRecord and ReadGameRecord convert that value to
 * bytes and back without touching the globals. Writer and Reader must go through the fields in the
 * same order, since the record carries no tags or lengths. Reading tests size, version and
 * checksum before the other fields, and the rules of play after the last one, so a caller gets a
 * whole state or nothing.
 */
#include "model/game_record.h"

#include <algorithm>

#include "model/random.h"

namespace falvik {
namespace {

constexpr std::size_t ChecksumOffset = GameRecordSize - 4;
constexpr std::uint8_t ColorCount = 9;

// Writes numbers and figures into the record in order.
class Writer {
public:
    explicit Writer(TGameRecord& record) : Record_(record) {}

    void Byte(std::uint8_t value) { Record_.push_back(value); }

    // Lowest byte first: 5000 is 0x1388, so in four bytes it is written as 0x88, 0x13, 0, 0.
    void Number(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            Byte(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }

    void Figure(const TFigure& figure) {
        for (const TCell& cell : figure.Cells) {
            Byte(cell.X);
            Byte(cell.Y);
        }
        Byte(figure.Color);
        // The box's position is signed; the cast keeps its bits, so -2 is stored as 254 and
        // Reader::Figure casts it back to -2.
        Byte(static_cast<std::uint8_t>(figure.X));
        Byte(static_cast<std::uint8_t>(figure.Y));
    }

private:
    TGameRecord& Record_;
};

// Reads them back in the same order; the record's size is checked first.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> record) : Record_(record) {}

    // Tests no bound, so the span must hold every byte the caller goes on to read.
    std::uint8_t Byte() { return Record_[At_++]; }

    std::uint64_t Number(int bytes) {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            // Widened before the shift: a byte would otherwise be shifted as an int, too narrow
            // for the upper half of an eight-byte number.
            value |= static_cast<std::uint64_t>(Byte()) << (8 * i);
        }
        return value;
    }

    TFigure Figure() {
        TFigure figure{};
        for (TCell& cell : figure.Cells) {
            cell.X = Byte();
            cell.Y = Byte();
        }
        figure.Color = Byte();
        figure.X = static_cast<std::int8_t>(Byte());
        figure.Y = static_cast<std::int8_t>(Byte());
        return figure;
    }

private:
    std::span<const std::uint8_t> Record_;
    std::size_t At_ = 0;
};

// One of the seven shapes in one of its four turns.
bool IsShape(const TCells& cells) {
    // Cells are compared in their listed order, which RotateFigure keeps, so the same four squares
    // listed in another order do not match. A fourth turn would give the base shape again.
    return std::any_of(Shapes.begin(), Shapes.end(), [&cells](const TCells& shape) {
        TFigure turned{shape, 0, 0, 0};
        for (int turn = 0; turn < 4; ++turn, RotateFigure(turned)) {
            if (turned.Cells == cells) {
                return true;
            }
        }
        return false;
    });
}

bool IsColoredShape(const TFigure& figure) {
    return IsShape(figure.Cells) && figure.Color >= 1 && figure.Color <= ColorCount;
}

bool StandsInside(const TFigure& figure, const TWell& well) {
    return std::all_of(figure.Cells.begin(), figure.Cells.end(), [&](const TCell& cell) {
        const int column = figure.X + cell.X;
        const int row = figure.Y + cell.Y;
        // The bounds come before the well is indexed. With the box at column -1, a cell at X 1
        // stands in column 0 and may pass, while one at X 0 gives -1 and is refused.
        return column >= 0 && column < WellColumns && row >= 0 && row < WellRows &&
               well[column][row] == 0;
    });
}

// Full rows are removed as the figure that fills them lands.
bool HasFullRow(const TWell& well) {
    for (int row = 0; row < WellRows; ++row) {
        if (std::all_of(well.begin(), well.end(),
                        [row](const auto& column) { return column[row] != 0; })) {
            return true;
        }
    }
    return false;
}

bool Checks(const TGameState& game) {
    for (const auto& column : game.Well) {
        if (std::any_of(column.begin(), column.end(), [](auto v) { return v > ColorCount; })) {
            return false;
        }
    }
    if (HasFullRow(game.Well)) {
        return false;
    }
    // A stopped game leaves the empty figure, colour 0, where the last one
    // could not enter; a game in progress always has a figure falling.
    const TFigure& falling = game.CurFigure;
    const bool emptyFigure = falling.Cells == EmptyShape && falling.Color == 0;
    // The empty figure must stand inside too; its four cells are all (0, 0), so only the box's top
    // left cell is tested.
    if (!(IsColoredShape(falling) || (game.Stopped && emptyFigure)) ||
        !StandsInside(falling, game.Well)) {
        return false;
    }
    const TFigure& next = game.NextFigure;
    if (!IsColoredShape(next) || next.X != 4 || next.Y != 0) {
        return false;
    }
    return game.Speed <= MaxSpeed && game.Score >= 0;
}

} // namespace

std::uint32_t GameRecordChecksum(std::span<const std::uint8_t> Bytes) {
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const std::uint8_t byte : Bytes) {
        hash = (hash ^ byte) * 16777619u;
    }
    return hash;
}

TGameState CurrentGame() {
    return {Stopped, Well, Speed, Score, CurFigure, NextFigure, RandomState()};
}

void PutGame(const TGameState& Game) {
    Stopped = Game.Stopped;
    Well = Game.Well;
    Speed = Game.Speed;
    Score = Game.Score;
    CurFigure = Game.CurFigure;
    NextFigure = Game.NextFigure;
    RandSeed(Game.RandomState);
}

TGameRecord WriteGameRecord(const TGameState& Game) {
    TGameRecord record;
    record.reserve(GameRecordSize);
    Writer write(record);
    write.Byte(GameRecordVersion);
    write.Byte(Game.Stopped ? 0 : 1);
    for (const auto& column : Game.Well) {
        for (const std::uint8_t cell : column) {
            write.Byte(cell);
        }
    }
    write.Figure(Game.CurFigure);
    write.Figure(Game.NextFigure);
    write.Byte(Game.Speed);
    write.Number(static_cast<std::uint32_t>(Game.Score), 4);
    write.Number(Game.RandomState, 8);
    // The checksum is computed before Number appends anything, so it covers just the 237 bytes
    // written so far.
    write.Number(GameRecordChecksum(record), 4);
    return record;
}

std::optional<TGameState> ReadGameRecord(std::span<const std::uint8_t> Record) {
    // The size test must stay first: it stops the evaluation before a short record is indexed or
    // split.
    if (Record.size() != GameRecordSize || Record[0] != GameRecordVersion ||
        Reader(Record.subspan(ChecksumOffset)).Number(4) !=
            GameRecordChecksum(Record.first(ChecksumOffset))) {
        return std::nullopt;
    }
    Reader read(Record.subspan(1));
    TGameState game;
    const std::uint8_t inProgress = read.Byte();
    // Other values are refused rather than read as 1, because WriteGameRecord would not give the
    // same byte back.
    if (inProgress > 1) {
        return std::nullopt;
    }
    game.Stopped = inProgress == 0;
    for (auto& column : game.Well) {
        for (std::uint8_t& cell : column) {
            cell = read.Byte();
        }
    }
    game.CurFigure = read.Figure();
    game.NextFigure = read.Figure();
    game.Speed = read.Byte();
    game.Score = static_cast<std::int32_t>(static_cast<std::uint32_t>(read.Number(4)));
    game.RandomState = read.Number(8);
    if (!Checks(game)) {
        return std::nullopt;
    }
    return game;
}

} // namespace falvik
