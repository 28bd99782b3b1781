<%@ LANGUAGE="VBSCRIPT" CODEPAGE="1250" %>
<!--#include file="inc/spojeni.asp"-->
<%
Dim sql, rs
sql = "SELECT * FROM akce WHERE datum >= Date() ORDER BY datum"
Set rs = conn.Execute(sql)
%>
<HTML>
<HEAD>
<TITLE>Kalendář akcí - Kulturní dům</TITLE>
<LINK REL="stylesheet" HREF="styl.css">
</HEAD>
<BODY>
<H1>Kalendář akcí</H1>
<P>Vstupenky si můžete rezervovat telefonicky nebo osobně v pokladně kulturního domu.</P>
<TABLE BORDER="0" CELLPADDING="4" CLASS="akce">
<TR><TH>Datum</TH><TH>Akce</TH><TH>Vstupné</TH></TR>
<% Do Until rs.EOF %>
<TR>
<TD><%= FormatDateTime(rs("datum"), 2) %></TD>
<TD><A HREF="akce.asp?id=<%= rs("id") %>"><%= Server.HTMLEncode(rs("nazev")) %></A></TD>
<TD ALIGN="right"><%= rs("vstupne") %> Kč</TD>
</TR>
<% rs.MoveNext
Loop %>
</TABLE>
<P CLASS="pozn">Změna programu vyhrazena.</P>
</BODY>
</HTML>
<% rs.Close : conn.Close %>
