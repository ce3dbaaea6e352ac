      SUBROUTINE COPY(N, X, Y)
      INTEGER N
C     the declarations of X and Y follow this comment
      REAL X(N), Y(N)
      DO 20 I = 1, N
         Y(I) = X(I)
   20 CONTINUE
      END
