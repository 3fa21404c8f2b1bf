#include "store/PageWalk.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <set>

namespace tamril {

namespace {

enum PageType : unsigned char { indexInterior = 2, tableInterior = 5, indexLeaf = 10, tableLeaf = 13 };

class Reader {
public:
    Reader(const std::string& image, unsigned pageSize, unsigned reserved)
        : m_image(image)
        , m_pageSize(pageSize)
        , m_usable(pageSize - reserved)
        , m_pages(image.size() / pageSize)
    {
    }

    std::vector<PageWalk::Cell> run(bool freelistKnown)
    {
        if (freelistKnown)
            markFreelist();
        for (size_t page = 1; page <= m_pages; ++page)
            if (!m_free.contains(page))
                readPage(page);
        return std::move(m_cells);
    }

private:
    unsigned byte(size_t at) const { return static_cast<unsigned char>(m_image[at]); }
    unsigned u16(size_t at) const { return byte(at) << 8 | byte(at + 1); }
    std::uint32_t u32(size_t at) const { return static_cast<std::uint32_t>(u16(at)) << 16 | u16(at + 2); }

    // A varint within [at, end): its value and the bytes it took, or nothing.
    std::optional<std::pair<std::uint64_t, size_t>> varint(size_t at, size_t end) const
    {
        std::uint64_t value = 0;
        for (size_t i = 0; i < 9; ++i) {
            if (at + i >= end)
                return std::nullopt;
            unsigned b = byte(at + i);
            if (i == 8)
                return std::pair { value << 8 | b, size_t { 9 } };
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80))
                return std::pair { value, i + 1 };
        }
        return std::nullopt;
    }

    // The pages of the freelist hold what was deleted: never read as rows.
    void markFreelist()
    {
        if (m_image.size() < 100)
            return;
        std::uint32_t trunk = u32(32);
        std::uint32_t count = u32(36);
        while (trunk >= 1 && trunk <= m_pages && !m_free.contains(trunk) && count > 0) {
            m_free.insert(trunk);
            size_t base = (trunk - 1) * size_t { m_pageSize };
            std::uint32_t leaves = u32(base + 4);
            if (leaves > (m_usable - 8) / 4)
                break;
            for (std::uint32_t i = 0; i < leaves; ++i)
                m_free.insert(u32(base + 8 + 4 * i));
            count -= std::min(count, leaves + 1);
            trunk = u32(base);
        }
    }

    void readPage(size_t page)
    {
        size_t base = (page - 1) * m_pageSize;
        size_t header = base + (page == 1 ? 100 : 0);
        unsigned type = byte(header);
        if (type != indexInterior && type != indexLeaf && type != tableLeaf)
            return;
        size_t headerSize = type == indexInterior ? 12 : 8;
        unsigned count = u16(header + 3);
        size_t pointers = header + headerSize;
        size_t end = base + m_usable;
        if (pointers + 2 * size_t { count } > end)
            count = static_cast<unsigned>((end - pointers) / 2);
        size_t area = u16(header + 5);
        size_t areaStart = std::max(pointers + 2 * size_t { count }, base + (area == 0 ? 65536 : area));
        // Through the cell index while every entry names a cell of its own that decodes.
        std::vector<PageWalk::Cell> found;
        std::vector<std::pair<size_t, size_t>> taken;
        bool whole = true;
        for (unsigned i = 0; i < count && whole; ++i) {
            size_t at = base + u16(pointers + 2 * i);
            size_t size = 0;
            whole = at >= areaStart && at < end && readCell(type, at, end, size, found);
            taken.emplace_back(at, at + size);
        }
        std::sort(taken.begin(), taken.end());
        for (size_t i = 1; i < taken.size() && whole; ++i)
            whole = taken[i - 1].second <= taken[i].first;
        if (whole) {
            std::move(found.begin(), found.end(), std::back_inserter(m_cells));
            return;
        }
        // An index that points astray: the cell area is read as what it is, cells and free
        // blocks laid end to end, so that every find starts where a cell starts.
        std::vector<std::pair<size_t, size_t>> blocks;
        for (size_t block = u16(header + 1), guard = 0; block != 0 && guard < m_usable / 4; ++guard) {
            size_t at = base + block;
            if (at + 4 > end)
                break;
            blocks.emplace_back(at, at + u16(at + 2));
            size_t next = u16(at);
            if (next <= block)
                break;
            block = next;
        }
        // A run of cells is believed when it starts where the header says the cells start, or
        // when it ends exactly at the page's end: cells found after bytes that decode as none
        // and before others like them may be bytes that merely look like a cell.
        std::vector<PageWalk::Cell> run;
        bool inStep = true;
        const auto endRun = [&](bool believed) {
            if (believed)
                std::move(run.begin(), run.end(), std::back_inserter(m_cells));
            run.clear();
        };
        for (size_t at = areaStart; at < end;) {
            auto block = std::find_if(blocks.begin(), blocks.end(), [at](const auto& b) { return b.first == at; });
            if (block != blocks.end() && block->second > at && block->second <= end) {
                at = block->second;
                continue;
            }
            size_t size = 0;
            if (readCell(type, at, end, size, run)) {
                at += size;
                continue;
            }
            endRun(inStep);
            inStep = false;
            ++at;
        }
        endRun(true);
    }

    // The cell at `at`, kept when it decodes whole; `size` is its bytes on the page.
    bool readCell(unsigned type, size_t at, size_t end, size_t& size, std::vector<PageWalk::Cell>& found) const
    {
        size_t p = at + (type == indexInterior ? 4 : 0);
        auto payload = varint(p, end);
        if (!payload || payload->first > m_image.size())
            return false;
        p += payload->second;
        PageWalk::Cell cell;
        cell.inTable = type == tableLeaf;
        if (cell.inTable) {
            auto rowid = varint(p, end);
            if (!rowid)
                return false;
            cell.rowid = static_cast<std::int64_t>(rowid->first);
            p += rowid->second;
        }
        size_t total = payload->first;
        size_t most = cell.inTable ? m_usable - 35 : (m_usable - 12) * 64 / 255 - 23;
        size_t least = (m_usable - 12) * 32 / 255 - 23;
        size_t local = total;
        if (total > most) {
            local = least + (total - least) % (m_usable - 4);
            if (local > most)
                local = least;
        }
        if (p + local + (local < total ? 4 : 0) > end)
            return false;
        std::string record = m_image.substr(p, local);
        if (local < total && !readOverflow(u32(p + local), total - local, record))
            return false;
        if (!decode(record, cell.fields))
            return false;
        size = p + local + (local < total ? 4 : 0) - at;
        found.push_back(std::move(cell));
        return true;
    }

    bool readOverflow(std::uint32_t page, size_t left, std::string& record) const
    {
        std::set<std::uint32_t> seen;
        while (left > 0) {
            if (page < 1 || page > m_pages || !seen.insert(page).second)
                return false;
            size_t base = (page - 1) * size_t { m_pageSize };
            size_t take = std::min(left, size_t { m_usable - 4 });
            record.append(m_image, base + 4, take);
            left -= take;
            page = u32(base);
        }
        return true;
    }

    // A record: its header of serial types, then their values, to exactly its length.
    static bool decode(const std::string& record, std::vector<PageWalk::Field>& fields)
    {
        Reader none(record, 1, 0);
        auto headerSize = none.varint(0, record.size());
        if (!headerSize || headerSize->first < headerSize->second || headerSize->first > record.size())
            return false;
        std::vector<std::uint64_t> types;
        for (size_t at = headerSize->second; at < headerSize->first;) {
            auto type = none.varint(at, headerSize->first);
            if (!type || type->first == 10 || type->first == 11)
                return false;
            types.push_back(type->first);
            at += type->second;
        }
        if (types.empty())
            return false;
        size_t at = headerSize->first;
        for (std::uint64_t type : types) {
            static constexpr size_t widths[] = { 0, 1, 2, 3, 4, 6, 8, 8, 0, 0 };
            size_t width = type < 10 ? widths[type] : (type - 12 - (type & 1)) / 2;
            if (at + width > record.size())
                return false;
            PageWalk::Field field;
            if (type == 0) {
                field.type = 5;
            } else if (type <= 6 || type == 8 || type == 9) {
                field.type = 1;
                std::int64_t value = type == 9 ? 1 : 0;
                if (type <= 6) {
                    value = static_cast<signed char>(record[at]);
                    for (size_t i = 1; i < width; ++i)
                        value = static_cast<std::int64_t>(static_cast<std::uint64_t>(value) << 8
                            | static_cast<unsigned char>(record[at + i]));
                }
                field.integer = value;
            } else if (type == 7) {
                field.type = 2;
                std::uint64_t bits = 0;
                for (size_t i = 0; i < 8; ++i)
                    bits = bits << 8 | static_cast<unsigned char>(record[at + i]);
                std::memcpy(&field.real, &bits, sizeof bits);
            } else {
                field.type = type & 1 ? 3 : 4;
                field.bytes = record.substr(at, width);
            }
            at += width;
            fields.push_back(std::move(field));
        }
        return at == record.size();
    }

    const std::string& m_image;
    size_t m_pageSize;
    size_t m_usable;
    size_t m_pages;
    std::set<size_t> m_free;
    std::vector<PageWalk::Cell> m_cells;
};

}

std::vector<PageWalk::Cell> PageWalk::cells(const std::string& image, unsigned pageSize, unsigned reserved,
    bool freelistKnown)
{
    if (pageSize < 512 || reserved >= pageSize / 2)
        return {};
    return Reader(image, pageSize, reserved).run(freelistKnown);
}

}
